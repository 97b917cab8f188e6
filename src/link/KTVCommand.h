// The protocol end of the device link: owns the send queue, assembles the
// device's reply frames from whatever pieces a transport delivers (USB report
// payloads, network chunks, single serial bytes), checks them and acts on
// them: an acknowledgement retires the head record, a repeat request makes it
// go out again, a data reply is written into the device image and announced
// to the view.
//
// A reply is taken for the head record only when it fits it: an
// acknowledgement answers a write; a data reply answers a read of the same
// data type and channel (system command for type 9), and where the read names
// a preset or a stored-preset place, the same one. Anything else is dropped
// (traced): it retires nothing, writes nothing, and the exchange goes on
// waiting. Bytes after a frame that ended an exchange are kept and parsed as
// the start of the next; a frame that fails its checks is searched again for a
// frame starting inside it, so only bytes that belong to no good frame go.
//
// Nothing from the device is trusted: a declared length beyond the frame
// buffer drops the frame, and a reply that names a preset, channel or
// selected preset outside the image writes nothing.
//
// Threads: the receivers run on the thread that reads the transport; the
// queue operations may come from any thread. Image writes hold ModelMutex().
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/LinkSink.h"
#include "link/SendDataQueue.h"

class CKTVCommand {
 public:
  static constexpr int kBufferSize = 400;
  // Bytes of a received frame before its payload, counted from the 0xEE.
  static constexpr int kFrameHead = 11;
  // Bytes kept for later exchanges at most; a device that floods the link
  // loses its oldest bytes.
  static constexpr int kMaxKept = 16 * kBufferSize;

  CKTVCommand() = default;
  // Deletes the records still queued.
  virtual ~CKTVCommand() = default;
  CKTVCommand(const CKTVCommand&) = delete;
  CKTVCommand& operator=(const CKTVCommand&) = delete;

  // The view that receives the channel's notices.
  void SetOwner(ILinkSink* owner) { m_owner = owner; }
  ILinkSink* GetOwner() const { return m_owner; }

  // Queue.
  void Enqueue(std::unique_ptr<CSendData> record);
  // Called after every Enqueue, on the enqueuing thread: the worker's way to
  // cut a pacing wait short. Set before any thread enqueues.
  void SetEnqueueNotice(std::function<void()> notice) { m_enqueueNotice = std::move(notice); }
  int GetQueueCount() const { return m_queue.Count(); }
  // The records still to reach the device or be answered, leaving out idle
  // polls: 0 once everything queued so far has been answered, even while an
  // idle poll is on its way (the worker keeps one in flight through its
  // pacing wait).
  int PendingCount() const;
  std::shared_ptr<CSendData> GetHead() const { return m_queue.Head(); }
  // Retires the head record (no-op on an empty queue) and clears the
  // exchange status table.
  void Dequeue();
  // Deletes every queued record and resets the receiver.
  void ClearQueue();

  // Receivers. A USB input report of n bytes carries its frame bytes from
  // byte 1 on; they are cleared in the report once taken. A network piece is
  // taken whole and cleared. Each returns what Receive returns.
  int OnHidReport(uint8_t* report, int n);
  int OnNetData(uint8_t* bytes, int n);
  int OnSerialByte(uint8_t byte);
  // The frame receiver: 1 when this piece, after the bytes kept from earlier
  // pieces, completed a frame that ended the exchange, else 0. It stops at
  // that frame and keeps what follows; n = 0 parses only the kept bytes.
  int Receive(const uint8_t* bytes, int n);
  // Parses the kept bytes alone, as Receive(nullptr, 0). The worker calls it
  // once the next record has gone out, before it waits on the transport.
  int ReceiveKept() { return Receive(nullptr, 0); }
  bool HasKeptBytes() const;

  // Header of the last frame that answered or asked for a repeat, for the
  // trace of the exchange.
  struct FrameSummary {
    int kind = -1;
    int preset = 0;
    int type = 0;
    int channel = 0;
    int group = 0;
  };
  FrameSummary LastReply() const;
  // "data 4/11 g119 p0": kind, data type/channel, group and preset.
  static std::string Describe(const FrameSummary& f);
  // The same for a record's frame.
  static std::string DescribeRecord(const CSendData* record);

  // Working-image reads completed (each posted WM_USER+110) since the start;
  // the controller tells a fresh completion from a stale notice by it.
  long ImageReadsCompleted() const { return m_imageReads.load(); }

  // Receiver back to hunting; the kept bytes go too (a new connection's
  // replies must not be parsed behind an old one's remains).
  void ResetParser();
  void RewindHead();
  void MarkRetry();
  // For a head record with the progress-notice flag: retires it when the
  // device refused it, announces the answer, returns 1. Else 0.
  int NotifyAck(int accepted);

  // True once after the device asked for the head record again.
  bool TakeRepeatRequest() { return m_repeatRequested.exchange(false); }

  // Runs for every frame that passes its checks, with the head record:
  // moves the transfer bar and announces the end of a bulk transfer.
  // Firmware records go to the firmware handler, when one is set.
  void UpdateFirmwareProgress(CSendData* head);
  using FirmwareProgressHandler = std::function<void(CKTVCommand&, CSendData&)>;
  void SetFirmwareProgressHandler(FirmwareProgressHandler handler);

  // Firmware bookkeeping kept for the update sequence.
  int m_firmwareDataMark = 0;
  int m_firmwareStepCount = 0;

 private:
  // What a complete frame did to the exchange.
  enum class Outcome { kAnswered, kRepeat, kDropped };

  // With m_rxMutex held.
  int DrainLocked();
  bool FrameChecksOutLocked() const;
  // Drops the frame being collected and hunts again from just after its
  // start, with the kept bytes from `at` behind it: only bytes that belong
  // to no good frame go.
  void RehuntLocked(size_t at);
  Outcome ProcessFrame();
  Outcome OnDataReply(CSendData* head);
  // True when the decoded data reply answers `head`.
  bool DataFits(const CSendData& head) const;
  void OnBlockReply(const uint8_t* payload, int length);
  void OnSystemReply(const uint8_t* payload, int length);
  Outcome Drop(const CSendData* head, const char* why);
  void ResetFrameLocked();
  void Remember();
  void Post(unsigned message, uintptr_t wParam, intptr_t lParam, std::vector<uint8_t> data = {});

  std::atomic<ILinkSink*> m_owner{nullptr};
  CSendDataQueue m_queue;
  std::function<void()> m_enqueueNotice;
  std::atomic<bool> m_repeatRequested{false};
  std::atomic<long> m_imageReads{0};

  std::mutex m_handlerMutex;
  FirmwareProgressHandler m_firmwareProgress;

  // Receiver state, guarded by m_rxMutex.
  mutable std::mutex m_rxMutex;
  std::vector<uint8_t> m_kept;
  uint8_t m_frame[kBufferSize] = {};
  int m_expected = 0;
  int m_syncCount = 0;
  int m_received = 0;
  bool m_synchronised = false;
  // Decoded header of the frame being handled.
  int m_kind = 0;
  int m_preset = 0;
  int m_type = 0;
  int m_channel = 0;
  int m_group = 0;
  int m_length = 0;
  FrameSummary m_lastReply;
};
