#include "link/UsbLink.h"

#include <cstring>

#include "link/DeviceClaim.h"
#include "link/LinkFlags.h"
#include "platform/HidApiBackend.h"
#include "platform/Trace.h"

namespace {

// What an enabled link would see on a machine without HID devices.
class NoHidBackend : public HidBackend {
 public:
  std::vector<HidDeviceInfo> Enumerate() override { return {}; }
  std::unique_ptr<HidHandle> Open(const std::string&) override { return nullptr; }
  std::unique_ptr<HidWatch> Watch(NoticeFn) override { return std::make_unique<HidWatch>(); }
};

}  // namespace

CUsbLink::~CUsbLink() { Close(); }

void CUsbLink::SetEnabled(bool enabled) {
  {
    std::lock_guard lock(m_mutex);
    m_enabled = enabled;
  }
  if (!enabled && Trace::On(Trace::kLink))
    Trace::Write(Trace::kLink, "usb: off, no HID device is listed, opened or watched");
}

bool CUsbLink::IsEnabled() const {
  std::lock_guard lock(m_mutex);
  return m_enabled;
}

void CUsbLink::SetBackend(std::shared_ptr<HidBackend> backend) {
  std::lock_guard lock(m_mutex);
  m_backend = std::move(backend);
}

std::shared_ptr<HidBackend> CUsbLink::BackendPtr() {
  std::lock_guard lock(m_mutex);
  if (!m_enabled) {
    static const auto none = std::make_shared<NoHidBackend>();
    return none;
  }
  if (!m_backend) {
    m_backend = std::make_shared<HidApiBackend>();
    if (Trace::On(Trace::kLink)) Trace::Write(Trace::kLink, "usb: HID devices through hidapi");
  }
  return m_backend;
}

HidBackend& CUsbLink::Backend() { return *BackendPtr(); }

bool CUsbLink::Matches(const HidDeviceInfo& info) {
  return info.vendorId == kVendorId && info.productId == kProductId && info.releaseNumber == kVersion;
}

int CUsbLink::EnumerateHidDevices() {
  g_HidPaths.clear();
  for (auto& info : BackendPtr()->Enumerate())
    if (Matches(info) && !info.path.empty()) g_HidPaths.push_back(info.path);
  if (!g_HidPaths.empty()) return 1;
  g_LinkUp = 0;
  // Off, the claims of the copies that tune real processors are theirs.
  if (!IsEnabled()) return 0;
  // Claims left by copies that ended without releasing them go once no
  // device is attached; live copies keep theirs.
  DeviceClaim::DropStaleClaims();
  return 0;
}

int CUsbLink::ChooseFreeDevice() {
  if (!g_HidPath.empty() && DeviceClaim::IsDeviceFree(g_HidPath)) return 1;
  if (!EnumerateHidDevices()) return 0;
  for (auto& path : g_HidPaths) {
    if (DeviceClaim::IsDeviceFree(path)) {
      g_HidPath = path;
      return 1;
    }
  }
  g_HidPath.clear();
  return 0;
}

int CUsbLink::CollectFreeDevices() {
  g_FreeHidPaths.clear();
  EnumerateHidDevices();
  for (auto& path : g_HidPaths)
    if (DeviceClaim::IsDeviceFree(path)) g_FreeHidPaths.push_back(path);
  return static_cast<int>(g_FreeHidPaths.size());
}

int CUsbLink::Open(const std::string& path) {
  if (path.empty()) return 0;
  Close();
  // Claim first, in one locked step, so that two copies racing for the
  // same device cannot both get past this point.
  bool claimedHere = false;
  if (!DeviceClaim::ClaimDevice(path, &claimedHere)) return 0;
  std::shared_ptr<HidHandle> handle(BackendPtr()->Open(path));
  if (!handle) {
    // A claim this process already held stays: the handle that holds the
    // device (another link of this process, or this link before a reopen)
    // is still in use, and its close steps release it.
    if (claimedHere) DeviceClaim::ReleaseDevice(path);
    return 0;
  }
  handle->Purge();
  std::lock_guard lock(m_mutex);
  m_handle = std::move(handle);
  m_openPath = path;
  return 1;
}

void CUsbLink::Close() {
  std::shared_ptr<HidHandle> handle;
  {
    std::lock_guard lock(m_mutex);
    handle = std::move(m_handle);
    m_handle.reset();
    m_openPath.clear();
  }
  // A reader still holding the handle returns soon and frees it.
  if (handle) handle->Cancel();
}

void CUsbLink::Shutdown() {
  if (auto handle = Handle()) handle->Cancel();
}

bool CUsbLink::IsOpen() const {
  std::lock_guard lock(m_mutex);
  return m_handle != nullptr;
}

std::string CUsbLink::OpenPath() const {
  std::lock_guard lock(m_mutex);
  return m_openPath;
}

std::shared_ptr<HidHandle> CUsbLink::Handle() const {
  std::lock_guard lock(m_mutex);
  return m_handle;
}

bool CUsbLink::WriteReport(const uint8_t* report) {
  auto handle = Handle();
  return handle && report && handle->Write(report);
}

int CUsbLink::ReadReport(uint8_t* report, int timeoutMs) {
  if (report == nullptr) return -1;
  std::memset(report, 0, kReportSize);
  auto handle = Handle();
  if (!handle) return -1;
  return handle->Read(report + 1, HidHandle::kPayloadSize, timeoutMs);
}

void CUsbLink::Purge() {
  if (auto handle = Handle()) handle->Purge();
}

std::unique_ptr<HidWatch> CUsbLink::Watch(HidBackend::NoticeFn fn) {
  return BackendPtr()->Watch(std::move(fn));
}

CUsbLink& UsbLink() {
  static CUsbLink link;
  return link;
}

void ResetUsbLink() {
  UsbLink().Close();
  UsbLink().SetBackend(nullptr);
  UsbLink().SetEnabled(true);
}
