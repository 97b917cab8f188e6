// The firmware exchanges of the link worker: in each cycle the head of the
// send queue (a frame of the update sequence) goes out and the device's
// acknowledgement of that step is awaited, with an allowance that depends on
// the step. Installed into the worker's firmware hooks.
//
// - The wake-up goes out as raw 65-byte reports of the 0x43 0x11 pattern and
//   is retired unread: over USB one report every 5 ms for 1 s (over the
//   serial line its 64 pattern bytes, written by the port thread); over the
//   network for 4 s, each report only once the last was acknowledged by the
//   peer's TCP stack and at least 5 ms after it (a module with a tiny buffer
//   otherwise receives hundreds of kilobytes ahead of step 0x36).
// - A step may be taken twice (four times for the erase step over USB); a
//   step that still gets no answer fails the update with WM_USER+154, and
//   the worker parks until the view stops it.
// - USB step 0x36 restarts the device: it is answered by its
//   acknowledgement or by the device leaving the bus; after the restart
//   pause the remembered path is opened again, else a device of the same
//   identity that appeared after the step, never a unit already attached.
// - Over the network the end step is not read: once it went out whole the
//   update is finished.
//
// Every wait is cut short by the worker's quit event within fwWaitPollMs.
//
// Threads: the steps run on the link worker; Arm runs on the UI thread
// before the worker starts.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

class CKTVCommand;
class CFirmwareUpdate;
class CSendData;
class CLinkWorker;
class CUsbLink;
class CNet_Socket;

class CFirmwareExchange {
 public:
  CFirmwareExchange(CKTVCommand& channel, CFirmwareUpdate& update, CLinkWorker& worker);

  void SetUsbLink(CUsbLink* usb) { m_usb = usb; }
  void SetNetLink(CNet_Socket* net) { m_net = net; }
  // The USB device paths present when the update started (UI thread,
  // before the worker starts): the reopen never takes one of them unless it
  // is the device being updated.
  void Arm(std::set<std::string> attached, const std::string& path);
  // Installs the steps into the worker's firmware hooks.
  void Install();

  // One exchange of each transport.
  void UsbFirmwareStep();
  int UsbFirmwareWrite();
  int UsbFirmwareRead();
  void NetworkFirmwareStep();
  // The next steps queued when the queue ran empty, then one serial
  // exchange of the head.
  void SerialFirmwareStep();
  int NetworkFirmwareWrite();
  int NetworkFirmwareRead();

  // The path reopened after the restart (worker thread; read it once the
  // worker has stopped, or from the notice).
  std::string ReopenedPath() const { return m_path; }

  // Allowances of a step: USB wait slices, network receive time-out (ms).
  static int UsbSlices(int step);
  static int NetTimeoutMs(int step);
  // Attempts a record of `step` may take.
  static int UsbAttempts(int step) { return step == 0x3A ? 4 : 2; }
  static constexpr int kNetAttempts = 2;

 private:
  // False when quit was set (the wait ended early).
  bool Sleep(int ms);
  bool Quitting() const;
  double Elapsed() const;
  // The head record to write, the next step's frames queued first when the
  // queue ran empty; null when there is none or it has used up its
  // `attempts` (the update then fails).
  std::shared_ptr<CSendData> TakeHead(int (*attempts)(int));
  // Reports the failure once and parks the worker.
  void Fail(const char* why);
  void Text(int textId);
  // After step 0x36 over USB: pause, release, close and open again.
  bool ReopenAfterRestart();
  void NetReconnect();

  CKTVCommand& m_channel;
  CFirmwareUpdate& m_update;
  CLinkWorker& m_worker;
  CUsbLink* m_usb = nullptr;
  CNet_Socket* m_net = nullptr;

  // Worker thread (Arm before it starts).
  std::set<std::string> m_attached;
  std::string m_path;
  std::chrono::steady_clock::time_point m_start;
  int m_step = 0;
  int m_lastText = 0;
  std::chrono::steady_clock::time_point m_lastReport;
  uint8_t m_report[65] = {};
  uint8_t m_inReport[65] = {};
};
