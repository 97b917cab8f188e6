// The USB side of the device link: finding the device among the HID devices,
// choosing one that no other running copy uses, and moving 65-byte reports
// through the one open handle. Device identity: vendor 0x0483, product
// 0x5750, version 0x0200; all three must match.
//
// Threads: enumeration, choosing, Open and Close run on the UI thread (the
// link worker is stopped before a Close, except in the firmware reader's
// own reopen). WriteReport, ReadReport and Purge run on the link worker.
// Close may also run while the worker is blocked in ReadReport: the read
// returns within a few tens of ms and the handle is freed after it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/DeviceCommands.h"
#include "platform/HidBackend.h"

class CUsbLink {
 public:
  static constexpr uint16_t kVendorId = device::kUsbVendorId;
  static constexpr uint16_t kProductId = device::kUsbProductId;
  static constexpr uint16_t kVersion = device::kUsbVersionNumber;
  static constexpr int kReportSize = HidHandle::kReportSize;

  CUsbLink() = default;
  ~CUsbLink();
  CUsbLink(const CUsbLink&) = delete;
  CUsbLink& operator=(const CUsbLink&) = delete;

  // The HID backend: hidapi unless a test or benchmark gave another. Set
  // it while nothing is open.
  void SetBackend(std::shared_ptr<HidBackend> backend);
  HidBackend& Backend();

  // Off (the demo, which must never reach a real processor): no HID device
  // is listed, opened or watched; every call answers as on a machine with
  // none attached, and no backend, hidapi or other, is ever asked. Set
  // before anything lists or watches; a reset turns it on again.
  void SetEnabled(bool enabled);
  bool IsEnabled() const;

  static bool Matches(const HidDeviceInfo& info);

  // Fills g_HidPaths with the matching devices in the system's order: 1
  // when at least one was found. Without any, claims of copies that no
  // longer run are dropped and g_LinkUp is cleared. An open handle is left
  // alone: listing never drops the working link.
  int EnumerateHidDevices();
  // The remembered g_HidPath when it is free (no listing), else the first
  // free matching device: 1 with g_HidPath set, 0 (g_HidPath emptied) when
  // every device is claimed or none is attached.
  int ChooseFreeDevice();
  // g_FreeHidPaths: the listed devices that no running copy has claimed,
  // in listing order (the connect button's menu). Returns their count.
  int CollectFreeDevices();

  // Claims path for this copy, opens it exclusively and drops any input
  // waiting in it: 1 on success. On failure nothing is left open and no
  // claim is made; a claim this copy held before the call is kept.
  // Sets neither g_HidPath nor g_LinkUp: the connection code does.
  int Open(const std::string& path);
  // Closes the handle (a blocked read returns first); the claim stays until
  // ReleaseDevice, as the close steps release it themselves.
  void Close();
  // Makes a read blocked on the device return at once, and every later one
  // fail; the handle stays until Close. Any thread.
  void Shutdown();
  bool IsOpen() const;
  // Path of the open handle (empty when closed).
  std::string OpenPath() const;

  // One output report of kReportSize bytes, report[0] the report id 0.
  // False when no handle is open or the write failed.
  bool WriteReport(const uint8_t* report);
  // One input report in the layout the command channel reads: report[0] =
  // 0, report[1..64] the frame bytes (zero-filled past a short report).
  // Returns the count of frame bytes, 0 when nothing arrived within
  // timeoutMs, -1 when no handle is open or the device failed.
  int ReadReport(uint8_t* report, int timeoutMs);
  // Drops input waiting in the device.
  void Purge();

  // Arrival and removal notices of HID devices (of any kind), on a thread
  // of the backend; the receiver checks Matches on arrivals.
  std::unique_ptr<HidWatch> Watch(HidBackend::NoticeFn fn);

 private:
  std::shared_ptr<HidHandle> Handle() const;
  std::shared_ptr<HidBackend> BackendPtr();

  mutable std::mutex m_mutex;
  bool m_enabled = true;
  std::shared_ptr<HidBackend> m_backend;
  std::shared_ptr<HidHandle> m_handle;
  std::string m_openPath;
};

// The process's one USB link.
CUsbLink& UsbLink();
// Closes the handle and goes back to the hidapi backend (tests).
void ResetUsbLink();
