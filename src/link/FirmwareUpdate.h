// The firmware file and the order of the frames that carry it to the device.
//
// A file holds a DSP image, an MCU image or both, told apart by the marker in
// its first four bytes:
//   "WDSP": at least 0x40004 bytes; the DSP image is bytes 4..0x40002, and
//           "WMCU" at 0x40004 (where those bytes exist) starts the MCU image
//           at 0x40008;
//   "WMCU": the MCU image from byte 4 on, at any length of at least 4 bytes.
// Anything else is refused before a single frame is queued.
//
// The file is read through AtomicFile::Read, as every file of the program:
// only a regular file, opened without blocking and checked before the first
// read, and none larger than kMaxFileSize, so a FIFO, a device or a huge file
// is refused at once instead of holding up or exhausting the UI thread.
//
// The link worker asks for more frames whenever the send queue is empty
// (NextFirmwareStep); at most three records are ever queued. The command
// channel runs the progress routine on every acknowledgement that names the
// head's step; the routine keeps its own bar position and upper bound and
// hands position and status text to the view through the sink, so no widget
// is ever touched from the worker.
//
// Threads: Load* on the UI thread before the worker starts for the update;
// NextFirmwareStep, UpdateFirmwareProgress and FinishFirmwareUpdate on the
// link worker. The worker's start orders the load before them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKTVCommand;
class CSendData;

class CFirmwareUpdate {
 public:
  // Steps: the sub-index of the frame and the tag of its record.
  enum : int {
    kWakeUp = 255,
    kHexApply = 0x36,
    kHexStart = 0x37,
    kHexData = 0x38,
    kHexEnd = 0x39,
    kDspRequestInfo = 0x3A,
    kDspData = 0x3B,
    kDspEnd = 0x3C,
  };
  static constexpr size_t kDspImageSize = 0x3FFFF;
  static constexpr size_t kLongFormSize = 0x40004;
  static constexpr size_t kMcuLongOffset = 0x40008;
  static constexpr size_t kMcuHeaderSize = 4;
  // The largest update the format describes. A file that holds an MCU image
  // alone is below kLongFormSize, so an MCU image is at most
  // kLongFormSize - 1 - 4 = 0x3FFFF bytes, as large as the DSP image; the
  // largest update is then the long form carrying both at their largest:
  // 0x40008 + 0x3FFFF = 0x80007 bytes (512 KiB + 7). Anything larger is not
  // one of ours.
  static constexpr size_t kMaxMcuImageSize = kLongFormSize - 1 - kMcuHeaderSize;
  static constexpr size_t kMaxFileSize = kMcuLongOffset + kMaxMcuImageSize;
  static_assert(kMaxFileSize == 0x80007);
  static constexpr int kDspPiece = 44;
  static constexpr int kMcuPiece = 48;
  static constexpr uint8_t kChecksumSeed = 0x12;
  static constexpr int kWakeUpPayload = 48;

  CFirmwareUpdate() = default;
  CFirmwareUpdate(const CFirmwareUpdate&) = delete;
  CFirmwareUpdate& operator=(const CFirmwareUpdate&) = delete;

  // Loads the file: 1 when it holds an image, 0 when it is refused (the
  // caller shows the file error): unreadable, not a regular file, larger
  // than kMaxFileSize or of no known form. Every load starts from scratch, a
  // refused one included, so nothing of an earlier file is ever sent.
  int LoadFirmwareFile(const std::string& path);
  int LoadFirmwareBytes(const std::vector<uint8_t>& file);

  // Queues the next frame or frames into `channel`.
  void NextFirmwareStep(CKTVCommand& channel);
  // The progress routine for an acknowledged firmware record.
  void UpdateFirmwareProgress(CKTVCommand& channel, CSendData& head);
  // Ends the update after the end frame went out whole over the network,
  // whose answer is never read.
  void FinishFirmwareUpdate(CKTVCommand& channel);
  // Routes the channel's firmware records to the progress routine; the
  // object must outlive the channel's use of it (Detach first).
  void Attach(CKTVCommand& channel);
  static void Detach(CKTVCommand& channel);

  int FrameTotal() const { return m_frameTotal.load(); }
  int Position() const { return m_position.load(); }
  bool HasDsp() const { return m_hasDsp; }
  bool HasMcu() const { return m_hasMcu; }
  uint8_t McuChecksum() const { return m_checksum; }
  // True once the end frame has been queued.
  bool EndQueued() const { return m_dspStep == 4 || m_mcuStep == 4; }

  // One firmware frame of `step` with `payload` (kind write, address 1,
  // preset 0, type 9, group 0, link byte 0).
  static std::vector<uint8_t> BuildFrame(int step, const uint8_t* payload, size_t n);
  // The 64 data bytes of the wake-up report (0x43 0x11 repeated).
  static void FillWakeUpReport(uint8_t* report65);

 private:
  void Reset();
  void Queue(CKTVCommand& channel, int step, const uint8_t* payload, size_t n, int progress);
  void NextDspSteps(CKTVCommand& channel, int& progress);
  void NextMcuSteps(CKTVCommand& channel, int& progress);
  void PostText(CKTVCommand& channel, int textId);
  void PostPosition(CKTVCommand& channel, int position);
  void PostDone(CKTVCommand& channel);

  std::vector<uint8_t> m_dsp;
  size_t m_dspSent = 0;
  std::vector<uint8_t> m_mcu;
  size_t m_mcuSent = 0;
  uint8_t m_checksum = kChecksumSeed;
  bool m_hasDsp = false;
  bool m_hasMcu = false;
  bool m_wakeUpPending = false;
  int m_dspStep = 0;
  int m_mcuStep = 0;
  uint32_t m_dspAddress = 0;
  std::atomic<int> m_frameTotal{0};

  // Progress, worker thread (read from anywhere).
  std::atomic<int> m_position{0};
  int m_dataMark = 0;
  int m_lastText = 0;
};
