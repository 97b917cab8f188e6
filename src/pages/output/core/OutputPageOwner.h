// What the output pages need of the main view: its send operations, the
// strips' delay unit and the posting of messages to its own table. The view
// implements it; tests record the calls. A page without an owner does
// nothing that would reach the view.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>

class CSendData;

class IOutputPageOwner {
 public:
  virtual ~IOutputPageOwner() = default;
  // Queues the output's gain group with its on flag cleared (no lock).
  virtual void SendOutputOff(int output) = 0;
  // Off, the whole output block, on again; without and with DeviceLock().
  virtual void SendOutputChannelMutedNoLock(int output) = 0;
  virtual void SendOutputChannelMuted(int output) = 0;
  // Bands of the current output and its group back to the ISO grid, sent,
  // and the page's bands reloaded.
  virtual void SendOutputEqDefaults() = 0;
  // Every strip shows its delay in `unit` (1 ms, 2 cm, 3 inch).
  virtual void SetStripsDelayUnit(intptr_t wParam, int unit) = 0;
  // System block 5 goes out with the next change poll.
  virtual void SetBlock5Pending(int on) = 0;
  // The view's busy period starts again.
  virtual void StartBusyTimer() = 0;
  // Copies output `from` onto `to` keeping the tweeter guard, and sends it.
  virtual void CopyOutputChannelGuarded(int from, int to) = 0;
  // Copies output `from` onto `to` and sends `to`'s block; the caller holds
  // DeviceLock().
  virtual void CopyOutputChannel(int from, int to) = 0;
  // Appends a frame to the send queue; the caller holds DeviceLock().
  virtual void Enqueue(std::unique_ptr<CSendData> frame) = 0;
  // The strips of the group with link value `mask` take one select state,
  // and the other members' strips show output `source`'s values.
  virtual void SyncLinkedStrips(int source, int mask) = 0;
  // Posts one message to the view's table, by value.
  virtual void PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) = 0;
};
