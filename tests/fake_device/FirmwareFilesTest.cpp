/*
 * Checks that WriteFirmwareFiles creates a missing output directory and writes dsp.bin as the DSP
 * image, mcu.bin as the header followed by the data, and checksum.txt as two uppercase hex digits
 * and a newline.
 */
#include "engine/FirmwareFiles.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::vector<uint8_t> Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FirmwareFilesTest, WritesTheImagesAsReceived) {
  // mkdtemp replaces the XXXXXX in place, so pattern then names the created directory. Its "out"
  // subdirectory does not exist yet.
  char pattern[] = "/tmp/tarvex-fwout-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = std::filesystem::path(pattern) / "out";
  fakedev::FirmwareRecord record;
  record.dspImage.assign(fakedev::FirmwareRecord::kDspSize, 0);
  record.dspImage[5] = 7;
  record.dspEnd = fakedev::FirmwareRecord::kDspSize;
  record.mcuHeader = {1, 2, 3, 4};
  record.mcuData.assign(48, 0xFF);
  record.mcuData[0] = 9;
  record.checksum = 0x5A;
  record.finished = true;
  std::string error;
  ASSERT_TRUE(fakedev::WriteFirmwareFiles(record, dir.string(), &error)) << error;
  EXPECT_EQ(Read(dir / "dsp.bin"), record.dspImage);
  std::vector<uint8_t> mcu = record.mcuHeader;
  mcu.insert(mcu.end(), record.mcuData.begin(), record.mcuData.end());
  EXPECT_EQ(Read(dir / "mcu.bin"), mcu);
  const auto text = Read(dir / "checksum.txt");
  EXPECT_EQ(std::string(text.begin(), text.end()), "5A\n");
  std::filesystem::remove_all(pattern);
}

}  // namespace
