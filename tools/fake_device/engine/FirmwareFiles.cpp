/*
 * Turns a FirmwareRecord into dsp.bin, mcu.bin and checksum.txt. Each file is written under a
 * temporary name and then renamed over its final name.
 */
#include "engine/FirmwareFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fakedev {

namespace {

bool WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
  // The temporary file sits beside the target, so the rename stays within one directory and
  // replaces any older file.
  const std::filesystem::path temp = path.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      if (error) *error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    if (error) *error = "cannot rename " + temp.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

bool WriteFirmwareFiles(const FirmwareRecord& record, const std::string& dir, std::string* error) {
  std::error_code ec;
  // A failure to create the directory is not reported here; it surfaces as the first write's
  // error.
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path root(dir);
  std::vector<uint8_t> dsp = record.dspImage;
  // dspImage is the full kDspSize buffer, but only bytes below dspEnd were written. With no DSP
  // data, dspEnd is 0 and dsp.bin comes out empty.
  if (dsp.size() > record.dspEnd) dsp.resize(record.dspEnd);
  std::vector<uint8_t> mcu = record.mcuHeader;
  mcu.insert(mcu.end(), record.mcuData.begin(), record.mcuData.end());
  char text[8] = {};
  // A checksum of 0x3C gives "3C\n". A checksum still at -1 leaves the text empty, so checksum.txt
  // is written with no bytes.
  if (record.checksum >= 0) std::snprintf(text, sizeof text, "%02X\n", record.checksum & 0xFF);
  const std::string checksum = text;
  // Stops at the first failure, so the earlier files may already be replaced while the later ones
  // keep their old contents.
  return WriteAtomically(root / "dsp.bin", dsp, error) && WriteAtomically(root / "mcu.bin", mcu, error) &&
         WriteAtomically(root / "checksum.txt", std::vector<uint8_t>(checksum.begin(), checksum.end()), error);
}

}  // namespace fakedev
