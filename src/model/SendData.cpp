/*
 * Implements the transmit side of a queued frame. The record owns the frame bytes, and a position
 * walks through them one report at a time. With no link active, the pending, done and end answers
 * are worked out from that position rather than read from their stored flags.
 */
#include "model/SendData.h"

#include <algorithm>
#include <cstring>

#include "model/ProcessState.h"
#include "platform/HidHandle.h"

// The model's report and the HID handle's must be the same size.
static_assert(kReportSize == HidHandle::kReportSize);

void CSendData::SetData(std::vector<uint8_t> frame) {
  m_frame = std::move(frame);
  m_size = static_cast<int>(m_frame.size());
  // Replacing the frame pulls the position back so it never exceeds the new size.
  m_position = std::min(m_position, m_size);
}

void CSendData::SetSize(int n) {
  m_size = std::clamp(n, 0, static_cast<int>(m_frame.size()));
  m_position = std::min(m_position, m_size);
}

int CSendData::GetPending() const {
  if (g_LinkState == 0) return m_position < m_size ? 1 : 0;
  return m_pending;
}

int CSendData::GetDoneMessage() const {
  if (g_LinkState == 0) return m_position == m_size ? m_doneMessage : 0;
  return m_doneMessage;
}

int CSendData::GetEndMessage() const {
  if (g_LinkState == 0) return m_position >= m_size ? m_endMessage : 0;
  return m_endMessage;
}

bool CSendData::NextChunk(uint8_t* report) {
  if (report == nullptr || m_position >= m_size) return false;
  std::memset(report, 0, kReportSize);
  // One report byte carries the report id, leaving 64 for data. A 150-byte frame therefore goes
  // out as 64, 64 and 22 bytes, and the last report is zero-padded.
  const int n = std::min(kReportSize - 1, m_size - m_position);
  std::memcpy(report + 1, m_frame.data() + m_position, static_cast<size_t>(n));
  m_position += n;
  return true;
}
