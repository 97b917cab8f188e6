#include "link/LinkController.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "link/DeviceClaim.h"
#include "link/LinkFlags.h"
#include "link/LinkTiming.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "link/WindowMessages.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/FrameBuilder.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "model/TreeState.h"

namespace {

// Texts the user sees.
constexpr const char* kUsbFailureZh = "连接失败  请检查USB线缆是否插好或\n该设备已经连接上了另一软件!";
constexpr const char* kNetFailureZh = "连接失败  请检查WIFI是否已连接到设备或\n该设备已经连接上了另一软件!";
constexpr const char* kFailureEn = "Connection failure!";
constexpr const char* kNoConnectionZh = "没有连接可以打开";
constexpr const char* kNoConnectionEn = "No connection can be opened";
constexpr const char* kFirmwareFailedZh = "固件更新失败";
constexpr const char* kFirmwareFailedEn = "The firmware update failed";
constexpr const char* kAbortZh = "固件更新失败!";
constexpr const char* kAbortEn = "The firmware update failed!";
constexpr const char* kNeedFirmwareZh = "设备异常 请更新固件!";
constexpr const char* kNeedFirmwareEn = "Please Update the Firmware!";

constexpr int kConnectionCode = 2000;
constexpr int kFirmwareCode = 2001;

// Record flags of QueueCounted.
constexpr int kDone = 1;       // last record of a read: WM_USER+150 lParam 0
constexpr int kEnd = 2;        // last record of a write: WM_USER+150 lParam 1
constexpr int kNoRaise = 4;    // takes the counter's value without raising it

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

CLinkController::CLinkController(ILinkView& view, CUsbLink& usb, CNet_Socket& net)
    : m_view(view), m_usb(usb), m_net(net), m_worker(m_channel, &view) {
  m_channel.SetOwner(&view);
  m_worker.SetUsbLink(&usb);
  m_worker.SetNetLink(&net);
}

CLinkController::~CLinkController() { m_worker.StopLinkWorker(1); }

void CLinkController::SetModelHooks(LinkModelHooks hooks) {
  m_hooks = std::move(hooks);
  m_worker.SetChangePoll(m_hooks.pollChanges);
}

LinkModelHooks CLinkController::TreeHooks(CKTV_Data& tree) {
  LinkModelHooks hooks;
  hooks.pollChanges = [&tree] { return tree.PollChanges(); };
  hooks.clearDirty = [&tree](int flag) { tree.ClearDirty(flag); };
  hooks.pushAll = [&tree] { tree.PushAll(); };
  hooks.musicInput = [&tree](int i) { return tree.GetMusicIn(i); };
  hooks.output = [&tree](int i) { return tree.GetOutData(i); };
  return hooks;
}

bool CLinkController::HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case UM_NETWORK_ERROR: OnNetworkError(); return true;
    case UM_TRANSFER_ERROR: OnTransferError(); return true;
    case UM_REOPEN_USB: OnReopenUsb(); return true;
    case UM_STARTUP_CONNECT: OnStartupConnect(); return true;
    case UM_STOP_PING: OnStopPing(); return true;
    case UM_NEED_FIRMWARE: OnNeedFirmware(); return true;
    case UM_VERSION_RECEIVED: CheckDeviceVersion(); return true;
    case UM_DEVICE_REACHABLE: OnDeviceReachable(); return true;
    case UM_NET_CONNECT_DONE:
      OnNetworkConnectDone(static_cast<int>(wParam), static_cast<int>(lParam));
      return true;
    default: return false;
  }
}

// ---- helpers ----

void CLinkController::Box(const char* chinese, const char* english, int code) {
  m_view.MessageBox(g_Chinese ? chinese : english, 0, code);
}

void CLinkController::ClearDirty(int flag) {
  if (m_hooks.clearDirty) {
    m_hooks.clearDirty(flag);
  } else {
    g_PendingSystem5 = flag;
    g_PendingSystem2 = 0;
  }
}

CKTV_OutData* CLinkController::Output(int i) const {
  if (i < 0 || i >= image::kOutputCount) return nullptr;
  return m_hooks.output ? m_hooks.output(i) : g_OutputObjects[static_cast<size_t>(i)];
}

CMusic_InData* CLinkController::MusicInput(int i) const {
  if (i < 0 || i >= image::kInputCount || !m_hooks.musicInput) return nullptr;
  return m_hooks.musicInput(i);
}

void CLinkController::PauseMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void CLinkController::Queue(std::unique_ptr<CSendData> record) {
  m_channel.Enqueue(std::move(record));
}

void CLinkController::QueueCounted(std::unique_ptr<CSendData> record, int flags) {
  if (!record) return;
  record->SetProgress(m_counter);
  record->SetShowProgress(1);
  if (flags & kDone) record->SetDoneMessage(1);
  if (flags & kEnd) record->SetEndMessage(1);
  if (!(flags & kNoRaise)) ++m_counter;
  Queue(std::move(record));
}

void CLinkController::QueueBlockReads(int preset, bool intoWorking, int lastFlags) {
  for (int c = 0; c < image::kInputCount; ++c)
    QueueCounted(BuildReadRequest(preset, frame::kTypeMusic, c, intoWorking));
  for (int c = 0; c < image::kOutputCount; ++c)
    QueueCounted(BuildReadRequest(preset, frame::kTypeOutput, c, intoWorking),
                 c == image::kOutputCount - 1 ? lastFlags : 0);
}

void CLinkController::QueueBlockWrites(int preset, bool fromWorking, int lastFlags) {
  for (int c = 0; c < image::kInputCount; ++c)
    QueueCounted(BuildBlockPacket(preset, frame::kTypeMusic, c, fromWorking, !fromWorking));
  for (int c = 0; c < image::kOutputCount; ++c)
    QueueCounted(BuildBlockPacket(preset, frame::kTypeOutput, c, fromWorking, !fromWorking),
                 c == image::kOutputCount - 1 ? lastFlags : 0);
}

// ---- worker ----

void CLinkController::StartLinkWorker() {
  // The worker reopens the device it was started for; it never reads the
  // UI thread's remembered path.
  m_worker.SetUsbReopen([this, path = g_HidPath] {
    if (path.empty() || !m_usb.Open(path)) return 0;
    g_LinkUp = 1;
    return 1;
  });
  m_worker.StartLinkWorker();
  m_view.EnableAdvancedLink(true);
}

int CLinkController::StopLinkWorker(int full) {
  const int result = m_worker.StopLinkWorker(full);
  if (full) {
    m_net.StartPing();
    m_view.EnableAdvancedLink(false);
  }
  return result;
}

// ---- page command services ----

void CLinkController::SendCommand(int command, int index) {
  if (!IsConnected()) return;
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  auto record = BuildCommandPacket(command, index);
  if (!record) return;
  if (command == 65) {
    // The flag decides the long wait, so it is set before the worker can
    // see the record.
    record->SetProgressFlag(1);
    Queue(std::move(record));
    g_TransferBusy = 1;
    m_view.StartFactoryResetProgress();
    m_view.ShowTransferWindow(1);
    return;
  }
  Queue(std::move(record));
}

void CLinkController::SendOutputMap(int output, int all) {
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  if (all == 0) {
    CKTV_OutData* out = Output(output);
    if (!out) return;
    out->SetSpeakerType(SpeakerTypeTable[speaker::kMapOffset + output]);
    if (!IsConnected()) return;
    Queue(BuildCommandPacket(6, 0));
    Queue(BuildCommandPacket(7, 0));
    Queue(out->PutCrossoverGroupSynced());
  } else if (all == 1 && IsConnected()) {
    Queue(BuildCommandPacket(6, 0));
    Queue(BuildCommandPacket(7, 0));
    for (int i = 0; i < image::kOutputCount; ++i)
      if (CKTV_OutData* out = Output(i)) Queue(out->PutCrossoverGroupSynced());
  }
}

void CLinkController::SendDeletePreset(int preset) {
  if (!IsConnected()) return;
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  Queue(BuildCommandPacket(0, preset));
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    g_SelectedPreset = 0;
  }
  Queue(BuildCommandPacket(52, 0));
}

void CLinkController::MuteForTransfer(int restore) {
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    if (restore == 0) {
      m_savedMaster = g_SystemBlock5[6];
      g_SystemBlock5[6] = 0;
    } else {
      g_SystemBlock5[6] = m_savedMaster;
    }
  }
  Queue(BuildCommandPacket(5, 0));
}

void CLinkController::SetBlock5Pending(int on) {
  g_PendingSystem5 = on ? (IsConnected() ? 1 : 0) : 0;
}

void CLinkController::SetBlock2Pending(int on) {
  g_PendingSystem2 = on ? (IsConnected() ? 1 : 0) : 0;
}

template <class ChannelData>
void CLinkController::SendChannelMuted(ChannelData* channel, int type, int index) {
  const int on = channel->GetOn();
  channel->SetOn(0);
  channel->SetGainDirty(0);
  Queue(channel->PutGainGroup(1));
  channel->PutAll();
  Queue(BuildBlockPacket(0, type, index, true, false));
  channel->SetOn(on);
  channel->SetGainDirty(0);
  Queue(channel->PutGainGroup(1));
}

void CLinkController::SendInputChannel(int input) {
  if (!IsConnected()) return;
  CMusic_InData* in = MusicInput(input);
  if (!in) return;
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  MuteForTransfer(0);
  SendChannelMuted(in, frame::kTypeMusic, input);
  MuteForTransfer(1);
}

void CLinkController::SendOutputChannelMutedNoLock(int output) {
  if (!IsConnected()) return;
  if (CKTV_OutData* out = Output(output)) SendChannelMuted(out, frame::kTypeOutput, output);
}

void CLinkController::SendOutputChannelMuted(int output) {
  if (!IsConnected()) return;
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  SendOutputChannelMutedNoLock(output);
}

void CLinkController::SendOutputOff(int output) {
  if (!IsConnected()) return;
  CKTV_OutData* out = Output(output);
  if (!out) return;
  const int on = out->GetOn();
  out->SetOn(0);
  out->SetGainDirty(0);
  Queue(out->PutGainGroup(1));
  // The device keeps the output off while the object still shows it on.
  out->SetOn(on);
  out->SetGainDirty(0);
}

// ---- bulk transfers ----

void CLinkController::RequestDeviceInfo(int full) {
  if (full == 0) {
    g_FirmwareProbe = 1;
    Queue(BuildReadCommand(0xCC, 0));
    Queue(BuildReadCommand(g_StartupReadList[6] ? g_StartupReadList[6] : 4, 0));
    return;
  }
  Queue(BuildReadCommand(18, 0));
  for (int p = 1; p <= image::kStoredPresetCount; ++p) QueueCounted(BuildReadCommand(0, p));
  static constexpr int kSystemReads[] = {0, 52, 2, 5, 6, 7};
  for (int command : kSystemReads) QueueCounted(BuildReadCommand(command, 0));
  QueueCounted(BuildReadCommand(8, 0));
}

void CLinkController::ReadPresetFromDevice(int preset, int /*unused*/) {
  g_DeviceSynced = 0;
  if (!IsConnected()) {
    ShowLinkFailure();
    return;
  }
  if (preset < 0 || preset > image::kStoredPresetCount) return;
  g_PresetModified = 0;
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    g_SelectedPreset = static_cast<uint8_t>(preset);
  }
  std::unique_lock<std::recursive_mutex> lock(DeviceLock(), std::defer_lock);
  if (preset != 0) {
    lock.lock();
    m_counter = 0;
    MuteForTransfer(0);
  }
  QueueBlockReads(preset, true, kDone | kNoRaise);
  m_view.SetTransferRange(m_counter, false);
  g_TransferBusy = 1;
  if (preset != 0) {
    QueueCounted(BuildCommandPacket(0, 0));
    MuteForTransfer(1);
    lock.unlock();
    m_view.ShowTransferWindow(1);
  } else {
    m_view.ShowTransferWindow(0);
  }
  g_PresetModified = 0;
}

int CLinkController::ReadAllPresetsFromDevice() {
  if (!IsConnected()) {
    ShowLinkFailure();
    return 0;
  }
  if (!m_view.ChooseAllPresetsFile()) return 0;
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  m_counter = 0;
  for (int p = 1; p <= image::kStoredPresetCount; ++p)
    QueueBlockReads(p, false, p == image::kStoredPresetCount ? kDone : 0);
  m_view.SetTransferRange(m_counter, true);
  g_TransferBusy = 1;
  m_view.ShowTransferWindow(1);
  return 1;
}

void CLinkController::SendPreset(int preset, int fromTree) {
  if (!IsConnected()) {
    if (preset != 0) ShowLinkFailure();
    return;
  }
  if (preset < 0 || preset > image::kStoredPresetCount) return;
  m_counter = 0;
  std::unique_lock<std::recursive_mutex> lock(DeviceLock(), std::defer_lock);
  if (preset != 0) lock.lock();
  if (fromTree) {
    if (m_hooks.pushAll) m_hooks.pushAll();
  } else {
    MuteForTransfer(0);
  }
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    g_SelectedPreset = static_cast<uint8_t>(preset);
  }
  QueueCounted(BuildCommandPacket(0, preset));
  if (fromTree) {
    QueueCounted(BuildCommandPacket(0, 0));
    QueueCounted(BuildCommandPacket(52, 0));
  }
  QueueBlockWrites(preset, true, kEnd | kNoRaise);
  if (!fromTree) MuteForTransfer(1);
  g_PresetModified = 0;
  m_view.SetTransferRange(m_counter, true);
  g_TransferBusy = 1;
  m_view.ShowTransferWindow(1);
}

void CLinkController::SendAllPresets() {
  if (!IsConnected()) return;
  m_counter = 0;
  uint8_t master;
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    master = g_SystemBlock5[6];
  }
  MuteForTransfer(0);
  Queue(BuildCommandPacket(6, 0));
  Queue(BuildCommandPacket(7, 0));
  QueueBlockWrites(0, true, 0);
  for (int p = 1; p <= image::kStoredPresetCount; ++p) {
    QueueCounted(BuildCommandPacket(0, p));
    QueueBlockWrites(p, false, p == image::kStoredPresetCount ? kEnd : 0);
  }
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    g_SystemBlock5[6] = master;
  }
  Queue(BuildCommandPacket(2, 0));
  Queue(BuildCommandPacket(5, 0));
  g_PresetModified = 0;
  m_view.SetTransferRange(m_counter, true);
  g_TransferBusy = 1;
  m_view.ShowTransferWindow(1);
}

void CLinkController::ShowLinkFailure() {
  if (g_LinkState == 1) Box(kUsbFailureZh, kFailureEn, kConnectionCode);
  else if (g_LinkState == 2) Box(kNetFailureZh, kFailureEn, kConnectionCode);
}

void CLinkController::ShowUsbFailure() {
  if (!g_FirmwareMode) Box(kUsbFailureZh, kFailureEn, kConnectionCode);
}

// ---- connection ----

void CLinkController::OpenTail(bool network) {
  m_channel.ClearQueue();
  ClearDirty(0);
  m_counter = 0;
  m_worker.SetConnected(true);
  if (network) {
    m_channel.SetOwner(&m_view);
    g_ReconnectCount = 0;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(DeviceLock());
    if (network) g_NetConnected = 1;
    RequestDeviceInfo(0);
  }
  if (network) {
    StartLinkWorker();
    m_view.ShowLinkStatus(1);
  } else {
    m_view.ShowLinkStatus(1);
    StartLinkWorker();
  }
}

void CLinkController::OnStartupConnect() {
  if (ConnectUsb()) OpenTail(false);
  m_net.StartPing();
}

int CLinkController::OpenUsbDevice() {
  if (g_HidPath.empty() || !m_usb.Open(g_HidPath)) return 0;
  g_LinkUp = 1;
  if (!IsConnected()) g_ReconnectCount = 0;
  return 1;
}

int CLinkController::ConnectUsb() {
  if (m_usb.ChooseFreeDevice() && OpenUsbDevice()) {
    g_LinkState = 1;
    return 1;
  }
  const std::vector<std::string> paths = g_HidPaths;
  for (const auto& path : paths) {
    if (!DeviceClaim::IsDeviceFree(path)) continue;
    g_HidPath = path;
    if (OpenUsbDevice()) {
      g_LinkState = 1;
      return 1;
    }
  }
  g_HidPath.clear();
  return 0;
}

int CLinkController::ConnectNamedUsb(const std::string& path) {
  if (path.empty() || !DeviceClaim::IsDeviceFree(path)) return 0;
  g_HidPath = path;
  if (!OpenUsbDevice()) return 0;
  g_LinkState = 1;
  OpenTail(false);
  return 1;
}

int CLinkController::DisconnectUsb() {
  if (m_usb.IsOpen()) m_usb.Close();
  m_worker.SetConnected(false);
  g_TransferBusy = 0;
  g_DeviceSynced = 0;
  m_view.ClearPresetDisplay();
  g_PendingSystem5 = 0;
  g_PendingSystem2 = 0;
  ClearDirty(0);
  m_view.HideTransferWindow();
  m_view.ShowLinkStatus(0);
  DeviceClaim::ReleaseDevice(g_HidPath);
  g_LinkState = 0;
  ResetUsbLinkFlags();
  return 1;
}

int CLinkController::ReopenUsb() {
  if (m_usb.IsOpen()) m_usb.Close();
  return ConnectUsb();
}

int CLinkController::ConnectNetwork(int fromReachable) {
  if (g_LinkState != 0) return 0;
  g_LinkState = 2;
  if (!m_net.IsOnLocalSubnet()) {
    OnNetworkConnectDone(fromReachable, 0);
    return 0;
  }
  ILinkSink* sink = &m_view;
  m_net.ConnectAsync([sink, fromReachable](int result) {
    sink->PostViewMessage(UM_NET_CONNECT_DONE, static_cast<uintptr_t>(fromReachable), result);
  });
  return 1;
}

void CLinkController::OnNetworkConnectDone(int fromReachable, int result) {
  if (g_LinkState != 2 || IsConnected()) {
    // The attempt was overtaken by another link or a close meanwhile.
    if (result && !IsConnected()) m_net.Close();
    return;
  }
  if (!result) {
    Box(kNetFailureZh, kFailureEn, kConnectionCode);
    g_LinkState = 0;
    return;
  }
  g_ReconnectCount = 0;
  m_channel.SetOwner(&m_view);
  OpenTail(true);
  if (fromReachable) m_view.PostViewMessage(UM_STOP_PING, 0, 0);
}

int CLinkController::DisconnectNetwork() {
  m_net.Close();
  m_worker.SetConnected(false);
  g_TransferBusy = 0;
  g_DeviceSynced = 0;
  m_view.ClearPresetDisplay();
  ClearDirty(0);
  m_view.ShowLinkStatus(0);
  m_view.HideTransferWindow();
  g_LinkState = 0;
  ResetNetworkLinkFlags();
  return 1;
}

int CLinkController::ReopenNetwork() {
  m_net.Close();
  PauseMs(g_LinkTiming.reopenNetworkPauseMs);
  if (!m_net.Connect()) return 0;
  m_view.HideTransferWindow();
  return 1;
}

void CLinkController::CloseActiveTransport() {
  switch (g_LinkState) {
    case 1: DisconnectUsb(); break;
    case 2: DisconnectNetwork(); break;
    default: break;  // the serial port closes itself with its own code
  }
}

void CLinkController::OnConnectButton() {
  g_FirmwareProbe = 0;
  if (IsConnected()) {
    StopLinkWorker(1);
    PauseMs(g_LinkTiming.disconnectPauseMs);
    CloseActiveTransport();
    return;
  }
  const int free = m_usb.CollectFreeDevices();
  const bool reachable = m_net.IsReachable() != 0;
  std::vector<LinkMenuItem> usbItems;
  for (int i = 0; i < free && i <= kLastUsbCommand - kFirstUsbCommand; ++i)
    usbItems.push_back({kFirstUsbCommand + i, "USB" + std::to_string(i + 1)});
  if (free >= 1 && reachable) {
    if (free == 1) {
      m_view.ShowConnectMenu({{kMenuUsb, "USB"}, {kMenuNetwork, "WIFI"}});
    } else {
      usbItems.push_back({kMenuNetwork, g_DeviceIp.Get()});
      m_view.ShowConnectMenu(usbItems);
    }
  } else if (free >= 1) {
    if (free == 1) {
      if (!ConnectNamedUsb(g_FreeHidPaths[0])) Box(kUsbFailureZh, kFailureEn, kConnectionCode);
    } else {
      m_view.ShowConnectMenu(usbItems);
    }
  } else if (reachable) {
    ConnectNetwork();
  } else {
    Box(kNoConnectionZh, kNoConnectionEn, kConnectionCode);
  }
}

void CLinkController::OnLinkMenuCommand(int id) {
  if (id >= kFirstUsbCommand && id <= kLastUsbCommand) {
    const size_t index = static_cast<size_t>(id - kFirstUsbCommand);
    if (index >= g_FreeHidPaths.size() || !ConnectNamedUsb(g_FreeHidPaths[index]))
      Box(kUsbFailureZh, kFailureEn, kConnectionCode);
  } else if (id == kMenuUsb) {
    if (g_LinkState != 0 || IsConnected()) return;
    g_LinkState = 1;
    if (ConnectUsb()) {
      OpenTail(false);
    } else {
      Box(kUsbFailureZh, kFailureEn, kConnectionCode);
      g_LinkState = 0;
    }
  } else if (id == kMenuNetwork) {
    ConnectNetwork();
  }
}

void CLinkController::ShowFirmwareFailure() {
  Box(kFirmwareFailedZh, kFirmwareFailedEn, kFirmwareCode);
  m_view.SetFirmwareStatus(g_Chinese ? kFirmwareFailedZh : kFirmwareFailedEn);
}

int CLinkController::CloseLinkForRemoval() {
  if (IsConnected()) {
    StopLinkWorker(1);
    CloseActiveTransport();
  }
  if (g_FirmwareMode) ShowFirmwareFailure();
  return 1;
}

int CLinkController::AbortFirmwareLink() {
  if (IsConnected()) {
    StopLinkWorker(1);
    CloseActiveTransport();
  }
  g_FirmwareMode = 0;
  Box(kAbortZh, kAbortEn, kFirmwareCode);
  return 1;
}

void CLinkController::OnDeviceArrival(const HidDeviceInfo& device) {
  if (g_LinkState != 0 || IsConnected() || m_view.IsFirmwareUpdateRunning()) return;
  HidDeviceInfo identity = device;
  if (identity.vendorId == 0 && identity.productId == 0) {
    if (auto found = m_usb.Backend().Find(device.path)) identity = *found;
  }
  if (!CUsbLink::Matches(identity)) return;
  ConnectNamedUsb(device.path);
}

void CLinkController::OnDeviceRemoval(const std::string& path) {
  if (!SameIgnoringCase(path, g_HidPath) || g_LinkState != 1) {
    m_usb.EnumerateHidDevices();
    return;
  }
  if (!g_LinkUp || !IsConnected()) return;
  const int tag = g_LastFirmwareStep;
  if (tag == 54) {
    // The firmware start makes the device restart: the firmware code
    // reopens it.
    g_LinkUp = 0;
    return;
  }
  if (tag == 255) return;
  g_LinkUp = 0;
  CloseLinkForRemoval();
  ShowUsbFailure();
  DeviceClaim::ReleaseDevice(g_HidPath);
  m_usb.EnumerateHidDevices();
  g_FirmwareMode = 0;
  g_HidPath.clear();
}

void CLinkController::OnDeviceReachable() { ConnectNetwork(1); }

void CLinkController::OnStopPing() { m_net.StopPing(1); }

void CLinkController::OnNetworkError() {
  ++g_ReconnectCount;
  if (g_ReconnectCount <= 2 && ReopenNetwork()) {
    m_channel.ResetParser();
    StartLinkWorker();
    return;
  }
  StopLinkWorker(1);
  Box(kNetFailureZh, kFailureEn, kConnectionCode);
  DisconnectNetwork();
  g_ReconnectCount = 0;
}

void CLinkController::OnTransferError() {
  if (!IsConnected()) return;
  StopLinkWorker(1);
  if (g_FirmwareMode) ShowFirmwareFailure();
  g_FirmwareMode = 0;
  ShowLinkFailure();
  CloseActiveTransport();
  m_channel.ClearQueue();
}

void CLinkController::OnReopenUsb() {
  if (m_usb.IsOpen()) m_usb.Close();
  if (ConnectUsb()) StartLinkWorker();
}

void CLinkController::OnNeedFirmware() {
  if (IsConnected()) {
    StopLinkWorker(1);
    CloseActiveTransport();
  }
  Box(kNeedFirmwareZh, kNeedFirmwareEn, kFirmwareCode);
}

// ---- version check ----

void CLinkController::CheckDeviceVersion() {
  // A version notice that arrives after its link was closed belongs to no
  // link: answering it would reconnect (reject) or queue a read for nothing.
  if (!IsConnected()) return;
  char version[image::kVersionSize + 1];
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    std::memcpy(version, g_DeviceVersion, sizeof version);
  }
  const auto reject = [&](bool tell) {
    OnConnectButton();
    m_channel.ClearQueue();
    if (tell) ShowVersionMismatch(version[7]);
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    // Spaces over the text; the terminator stays for the readers of the text.
    std::memset(g_DeviceVersion, ' ', image::kVersionSize);
    g_DeviceVersion[image::kVersionSize] = 0;
  };
  if (std::memcmp(version, kExpectedVersion, 7) != 0) {
    reject(false);
    return;
  }
  if (version[7] != kExpectedVersion[7]) {
    reject(true);
    return;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(DeviceLock());
    RequestDeviceInfo(1);
    ReadPresetFromDevice(0);
  }
  g_DeviceSynced = 1;
}

std::string CLinkController::VersionMismatchText(char deviceMajor, bool chinese, int* code) {
  const int s = kExpectedVersion[7] - '0';
  const int d = deviceMajor >= '0' && deviceMajor <= '9' ? deviceMajor - '0' : 0;
  const std::string ours(1, kExpectedVersion[7]);
  const std::string theirs(1, deviceMajor);
  if (code) *code = chinese ? -4 : -5;
  if (d < s) {
    return chinese ? "设备版本比PC软件版本号低，只有版本号为“VODU-DA" + ours + ".01到VODU-DA" + ours +
                         ".99”之间的设备才能和该版本的PC软件连接。"
                   : " If device version is lower than the software version, only the device at "
                     "version, VODU-DA" + ours + ".01 to VODU-DA" + ours +
                         ".99, can be connected with this software.";
  }
  return chinese ? "PC软件版本比设备版本号低，只有版本号为“DIDO-VO" + theirs + ".01到DIDO-VO" + theirs +
                       ".99”之间的PC软件才能和该版本的设备连接。"
                 : " If software version is lower than the device version, only the software at "
                   "version, DIDO-VO" + theirs + ".01 to DIDO-VO" + theirs +
                       ".99, can be connected with this device.";
}

void CLinkController::ShowVersionMismatch(char deviceMajor) {
  int code = 0;
  const std::string text = VersionMismatchText(deviceMajor, g_Chinese != 0, &code);
  m_view.MessageBox(text, 0, code);
}
