// Shared pieces of the firmware tests: firmware files of every form, a sink
// that also records the update dialog's bar and status texts, and the
// acknowledgement a device sends for one step.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "LinkTestSupport.h"
#include "link/FirmwareUpdate.h"
#include "link/LinkTextIds.h"
#include "res/core/StringTable.h"
#include "support/core/RecordingSink.h"

namespace fwtest {

// "WDSP" + DSP image + one byte, then "WMCU" + an MCU image of `mcuSize`
// bytes (none when mcuSize < 0), random bytes from `seed`.
inline std::vector<uint8_t> DspFile(int mcuSize, unsigned seed = 1) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> f(CFirmwareUpdate::kLongFormSize);
  for (auto& b : f) b = static_cast<uint8_t>(rng());
  std::memcpy(f.data(), "WDSP", 4);
  if (mcuSize >= 0) {
    f.resize(f.size() + 4 + static_cast<size_t>(mcuSize));
    std::memcpy(f.data() + CFirmwareUpdate::kLongFormSize, "WMCU", 4);
    for (size_t i = CFirmwareUpdate::kMcuLongOffset; i < f.size(); ++i) f[i] = static_cast<uint8_t>(rng());
  }
  return f;
}

inline std::vector<uint8_t> McuFile(int mcuSize, unsigned seed = 2) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> f{'W', 'M', 'C', 'U'};
  for (int i = 0; i < mcuSize; ++i) f.push_back(static_cast<uint8_t>(rng()));
  return f;
}

// The DSP image of a long-form file, the MCU image of either form.
inline std::vector<uint8_t> DspImage(const std::vector<uint8_t>& f) {
  return {f.begin() + 4, f.begin() + 4 + CFirmwareUpdate::kDspImageSize};
}
inline std::vector<uint8_t> McuImage(const std::vector<uint8_t>& f) {
  const size_t at = std::memcmp(f.data(), "WDSP", 4) == 0 ? CFirmwareUpdate::kMcuLongOffset : 4;
  return {f.begin() + static_cast<std::ptrdiff_t>(at), f.end()};
}
// The MCU data as the device receives it: 48-byte pieces, 0xFF after the end.
inline std::vector<uint8_t> McuPieces(const std::vector<uint8_t>& mcu) {
  std::vector<uint8_t> data(mcu.begin() + 4, mcu.end());
  const size_t pieces = data.empty() ? 1 : (data.size() + 47) / 48;
  data.resize(pieces * 48, 0xFF);
  return data;
}
inline uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint8_t Checksum(const std::vector<uint8_t>& mcu) {
  uint8_t c = 0x12;
  for (size_t i = 4; i < mcu.size(); ++i) c ^= mcu[i];
  return c;
}

// Writes `bytes` to a file of its own under the system's temp folder.
class TempFile {
 public:
  explicit TempFile(const std::vector<uint8_t>& bytes) {
    char pattern[] = "/tmp/tarvex-fw-XXXXXX";
    const int fd = mkstemp(pattern);
    path_ = pattern;
    if (fd >= 0) close(fd);
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The acknowledgement of step `step`.
inline std::vector<uint8_t> StepAck(int step) {
  return linktest::Reply(frame::kAcknowledge, 0, 9, static_cast<uint8_t>(step), 0, {});
}

// Records the firmware bar and texts besides everything RecordingSink keeps.
class FirmwareSink : public RecordingSink {
 public:
  void SetFirmwarePosition(int position, int upper) override {
    if (onPosition) onPosition(position);
    std::lock_guard lock(m_);
    positions.push_back(position);
    this->upper = upper;
  }
  void SetFirmwareText(const TextRef& text) override {
    std::lock_guard lock(m_);
    texts.push_back(text.id);
  }
  std::vector<int> Positions() {
    std::lock_guard lock(m_);
    return positions;
  }
  std::vector<int> Texts() {
    std::lock_guard lock(m_);
    return texts;
  }
  // The step texts only (the bar's texts without the connection notes).
  std::vector<int> ProgressTexts() {
    std::vector<int> out;
    for (int id : Texts())
      if (id == textid::kFirmwareBegins || id == textid::kFirmwareProgramming || id == textid::kFirmwareSucceeded)
        out.push_back(id);
    return out;
  }
  int Upper() {
    std::lock_guard lock(m_);
    return upper;
  }
  // Runs on the link worker as each position is told; set before it starts.
  std::function<void(int position)> onPosition;

 private:
  std::mutex m_;
  std::vector<int> positions;
  std::vector<int> texts;
  int upper = 0;
};

}  // namespace fwtest
