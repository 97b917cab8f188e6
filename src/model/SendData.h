// One frame on its way to the device, with the bookkeeping of its exchange:
// attempts, how far it has been transmitted, and what its answer triggers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/DeviceCommands.h"

// A USB output report: report id 0, then 64 data bytes.
inline constexpr int kReportSize = device::kReportSize;

class CSendData {
 public:
  CSendData() = default;
  virtual ~CSendData() = default;
  CSendData(const CSendData&) = delete;
  CSendData& operator=(const CSendData&) = delete;

  // The record owns the frame; the size becomes the frame's length.
  void SetData(std::vector<uint8_t> frame);
  uint8_t* GetData() { return m_frame.empty() ? nullptr : m_frame.data(); }
  const uint8_t* GetData() const { return m_frame.empty() ? nullptr : m_frame.data(); }

  // Never beyond the bytes held, so the transmit position can never run past
  // the frame.
  void SetSize(int n);
  int GetSize() const { return m_size; }

  void SetRetries(int n) { m_retries = n; }
  int GetRetries() const { return m_retries; }

  void SetProgress(int n) { m_progress = n; }
  int GetProgress() const { return m_progress; }

  void SetShowProgress(int f) { m_showProgress = f; }
  int GetShowProgress() const { return m_showProgress; }

  // With no link active this answers whether bytes remain to be sent.
  void SetPending(int f) { m_pending = f; }
  int GetPending() const;

  // With no link active these report their flag only once the whole frame
  // has gone out (done: exactly at the end; end: at or past it).
  void SetDoneMessage(int f) { m_doneMessage = f; }
  int GetDoneMessage() const;
  void SetEndMessage(int f) { m_endMessage = f; }
  int GetEndMessage() const;

  void SetTag(int t) { m_tag = t; }
  int GetTag() const { return m_tag; }

  void SetImmediate(int f) { m_immediate = f; }
  int GetImmediate() const { return m_immediate; }

  void SetProgressFlag(int f) { m_progressFlag = f; }
  int GetProgressFlag() const { return m_progressFlag; }

  void SetRetryMark(int f) { m_retryMark = f; }
  int GetRetryMark() const { return m_retryMark; }

  // The change poll's frame, queued by the link worker when the queue ran
  // dry: it goes out at the idle pace.
  void SetPolled(bool f) { m_polled = f; }
  bool IsPolled() const { return m_polled; }

  int GetPosition() const { return m_position; }
  void Rewind() { m_position = 0; }

  // Fills `report` (kReportSize bytes) with the next up-to-64 frame bytes
  // after a zero report id, zero-padded. False, report untouched, once the
  // whole frame has gone out.
  bool NextChunk(uint8_t* report);

 private:
  std::vector<uint8_t> m_frame;
  int m_size = 0;
  int m_retries = 0;
  int m_pending = 1;
  int m_showProgress = 0;
  int m_progress = 0;
  int m_doneMessage = 0;
  int m_endMessage = 0;
  int m_position = 0;
  int m_tag = 0;
  int m_immediate = 0;
  int m_progressFlag = 0;
  int m_retryMark = 0;
  bool m_polled = false;
};
