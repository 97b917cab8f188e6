// The protocol end of the device link: owns the send queue, assembles the
// device's reply frames from whatever pieces a transport delivers (USB report
// payloads, network chunks, single serial bytes), checks them and acts on
// them: an acknowledgement retires the head record, a repeat request makes it
// go out again, a data reply is written into the device image and announced
// to the view.
//
// Nothing from the device is trusted: a declared length beyond the frame
// buffer drops the frame, and a reply that names a preset, channel or
// selected preset outside the image writes nothing but still ends its
// exchange.
//
// Threads: the receivers run on the thread that reads the transport; the
// queue operations may come from any thread. Image writes hold ModelMutex().
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "link/LinkSink.h"
#include "link/SendDataQueue.h"

class CKTVCommand {
 public:
  static constexpr int kBufferSize = 400;
  // Bytes of a received frame before its payload, counted from the 0xEE.
  static constexpr int kFrameHead = 11;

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
  int GetQueueCount() const { return m_queue.Count(); }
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
  // The frame receiver: 1 when this piece completed a frame that ended the
  // exchange, else 0.
  int Receive(const uint8_t* bytes, int n);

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
  // With m_rxMutex held.
  int ProcessFrame();
  int OnDataReply();
  void OnBlockReply(const uint8_t* payload, int length);
  void OnSystemReply(const uint8_t* payload, int length);
  void ResetParserLocked();
  void Post(unsigned message, uintptr_t wParam, intptr_t lParam, std::vector<uint8_t> data = {});

  std::atomic<ILinkSink*> m_owner{nullptr};
  CSendDataQueue m_queue;
  std::atomic<bool> m_repeatRequested{false};

  std::mutex m_handlerMutex;
  FirmwareProgressHandler m_firmwareProgress;

  // Receiver state, guarded by m_rxMutex.
  std::mutex m_rxMutex;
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
};
