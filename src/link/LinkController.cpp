/*
 * Ties the view, the USB, network and serial transports, the link worker and the protocol channel
 * together: it opens and closes links, queues the records for page commands and bulk preset
 * transfers, and handles the view messages posted by the worker, transports and firmware code. A
 * connect runs OpenTail, which empties the queue, queues the probe and version reads and starts
 * the worker. The version answer returns as UM_VERSION_RECEIVED, and CheckDeviceVersion then
 * queues the information read and the working-image read, whose completion OnImageApplied turns
 * into g_DeviceSynced. Link state lives in globals such as g_LinkState, with queue sequences built
 * under DeviceLock and model globals changed under ModelMutex.
 */
#include "link/LinkController.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "link/DeviceClaim.h"
#include "link/LinkFlags.h"
#include "link/LinkTextIds.h"
#include "link/LinkTiming.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "link/WindowMessages.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/FrameBuilder.h"
#include "model/GlobalObjects.h"
#include "model/ImageDefaults.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "model/TreeState.h"
#include "platform/Trace.h"

namespace {

// Codes handed to the view's message box with link notices and with firmware notices.
constexpr int kConnectionCode = 2000;
constexpr int kFirmwareCode = 2001;

// Record flags of QueueCounted.
constexpr int kDone = 1;       // last record of a read: WM_USER+150 lParam 0
constexpr int kEnd = 2;        // last record of a write: WM_USER+150 lParam 1
// With kNoRaise the record takes the counter's current value and leaves it there, so the transfer
// range set from m_counter afterwards equals the last record's number.
constexpr int kNoRaise = 4;    // takes the counter's value without raising it

// Fixed texts only: a text that has to be built is built behind Trace::On.
void TraceLink(const char* text) {
  // The On check comes first, so nothing is written while link tracing is off.
  if (Trace::On(Trace::kLink)) Trace::Write(Trace::kLink, text);
}

// Byte-wise comparison after tolower; strings of different length are unequal at once.
// OnDeviceRemoval uses it to match a removed path against g_HidPath.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// The worker is built on the channel and the view; the constructor gives it and the firmware
// exchange the transports, installs the exchange and attaches the firmware update to the channel.
CLinkController::CLinkController(ILinkView& view, CUsbLink& usb, CNet_Socket& net)
    : m_view(view), m_usb(usb), m_net(net), m_worker(m_channel, &view) {
  m_channel.SetOwner(&view);
  m_worker.SetUsbLink(&usb);
  m_worker.SetNetLink(&net);
  m_worker.SetSerialPort(&m_serial);
  m_fwExchange.SetUsbLink(&usb);
  m_fwExchange.SetNetLink(&net);
  m_fwExchange.Install();
  m_firmware.Attach(m_channel);
}

// The worker is stopped fully before the firmware update is detached from the channel.
CLinkController::~CLinkController() {
  m_worker.StopLinkWorker(1);
  CFirmwareUpdate::Detach(m_channel);
}

// Only pollChanges goes to the worker; the other hooks are read here, and empty ones fall back in
// ClearDirty and Output or make MusicInput return null.
void CLinkController::SetModelHooks(LinkModelHooks hooks) {
  m_hooks = std::move(hooks);
  m_worker.SetChangePoll(m_hooks.pollChanges);
}

// Every hook captures the tree by reference, so the tree must outlive any use of the hooks
// returned.
LinkModelHooks CLinkController::TreeHooks(CKTV_Data& tree) {
  LinkModelHooks hooks;
  hooks.pollChanges = [&tree] { return tree.PollChanges(); };
  hooks.clearDirty = [&tree](int flag) { tree.ClearDirty(flag); };
  hooks.pushAll = [&tree] { tree.PushAll(); };
  hooks.musicInput = [&tree](int i) { return tree.GetMusicIn(i); };
  hooks.output = [&tree](int i) { return tree.GetOutData(i); };
  return hooks;
}

// True when the message was handled here; false leaves it to the view, as for an update's connect
// and the reopened-path notice.
bool CLinkController::HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case UM_NETWORK_ERROR: OnNetworkError(); return true;
    case UM_TRANSFER_ERROR:
      // The worker posts an overdue notice once and clears the deadline; the
      // notice is stale when, by the time it is handled, the read was applied
      // or a later read has a deadline of its own.
      if (lParam == CLinkWorker::kSyncOverdue && (!m_awaitingImage || m_worker.HasSyncDeadline()))
        return true;
      OnTransferError();
      return true;
    case UM_REOPEN_USB: OnReopenUsb(); return true;
    case UM_STARTUP_CONNECT: OnStartupConnect(); return true;
    case UM_STOP_PING: OnStopPing(); return true;
    case UM_NEED_FIRMWARE: OnNeedFirmware(); return true;
    case UM_SERIAL_PORT_ERROR: OnSerialPortError(); return true;
    case UM_VERSION_RECEIVED: CheckDeviceVersion(); return true;
    case UM_DEVICE_REACHABLE: OnDeviceReachable(); return true;
    case UM_NET_CONNECT_DONE:
      // An update's connect is its starter's to finish.
      if (wParam == kFirmwareConnect) return false;
      OnNetworkConnectDone(static_cast<int>(wParam), static_cast<int>(lParam));
      return true;
    case UM_FIRMWARE_DONE: OnFirmwareDone(lParam); return true;
    case UM_FIRMWARE_FAILED: OnFirmwareFailed(); return true;
    case UM_FIRMWARE_REOPENED: return false;  // carries the path: the view's to hand over
    default: return false;
  }
}

// ---- helpers ----

bool CLinkController::CanMarkEdits() const { return IsConnected() && g_DeviceSynced != 0; }

// Example: over USB with 40 records queued the deadline is 40 times the USB exchange limit; an
// empty queue still gets one exchange's time through the max with 1. State 3 allows four serial
// step waits plus slack per record.
void CLinkController::AwaitImage() {
  m_awaitingImage = true;
  // Every record ahead of the read's last one must be answered first; each
  // gets the time one exchange may take.
  const int state = g_LinkState;
  const int perExchange =
      state == 2   ? g_LinkTiming.netExchangeLimitMs
      : state == 3 ? 4 * g_LinkTiming.serialStepWaitMs + g_LinkTiming.serialExchangeSlackMs
                   : g_LinkTiming.usbExchangeLimitMs;
  m_worker.SetSyncDeadline(std::max(1, m_channel.GetQueueCount()) * perExchange);
}

// Clearing the flag and the worker's deadline together keeps a later overdue notice from closing a
// link that no longer waits.
void CLinkController::ForgetImage() {
  m_awaitingImage = false;
  m_worker.ClearSyncDeadline();
}

void CLinkController::OnImageApplied() {
  // A notice of a read this link did not wait for, or handled after the
  // link closed, must not mark a tree that no read filled.
  if (!IsConnected() || !m_awaitingImage || m_channel.ImageReadsCompleted() <= m_imageMark) return;
  // The deadline goes before the tree is marked synchronised, so no overdue notice can follow a
  // read that was applied.
  ForgetImage();
  g_DeviceSynced = 1;
  TraceLink("synchronised: the image read is in the tree");
}

// A fixed text with no arguments and no icon flags, under the given code.
void CLinkController::Box(int textId, int code) { m_view.MessageBox(TextRef{textId, {}}, 0, code); }

// Without a hook the flag goes straight into g_PendingSystem5 and g_PendingSystem2 is cleared.
void CLinkController::ClearDirty(int flag) {
  if (m_hooks.clearDirty) {
    m_hooks.clearDirty(flag);
  } else {
    g_PendingSystem5 = flag;
    g_PendingSystem2 = 0;
  }
}

// Out-of-range indices give null; without an output hook the global output objects are used.
CKTV_OutData* CLinkController::Output(int i) const {
  if (i < 0 || i >= image::kOutputCount) return nullptr;
  return m_hooks.output ? m_hooks.output(i) : g_OutputObjects[static_cast<size_t>(i)];
}

// Unlike Output there is no fallback: without a music-input hook every index gives null and
// SendInputChannel does nothing.
CMusic_InData* CLinkController::MusicInput(int i) const {
  if (i < 0 || i >= image::kInputCount || !m_hooks.musicInput) return nullptr;
  return m_hooks.musicInput(i);
}

// Blocks the calling thread; zero or negative waits return at once.
void CLinkController::PauseMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Every record the controller queues passes here, so m_queueWatch, when set, sees each one after
// it is in the channel.
void CLinkController::Queue(std::unique_ptr<CSendData> record) {
  m_channel.Enqueue(std::move(record));
  if (m_queueWatch) m_queueWatch();
}

// A null record is skipped without raising the counter. Example: with the counter at 5 and no
// kNoRaise, the record gets 5 and the counter becomes 6; with kNoRaise it also gets 5 but the
// counter stays 5.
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

// Same order and flag rule as QueueBlockReads; the last two arguments of BuildBlockPacket are
// always opposites.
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
    // The reopen marks the link up again, as OpenUsbDevice does on the UI thread.
    g_LinkUp = 1;
    return 1;
  });
  m_worker.StartLinkWorker();
  m_view.EnableAdvancedLink(true);
}

// A full stop also ends the wait for an image, restarts the network ping and disables the advanced
// link controls; with full 0 only the worker's own stop runs.
int CLinkController::StopLinkWorker(int full) {
  const int result = m_worker.StopLinkWorker(full);
  if (full) m_awaitingImage = false;
  if (full) {
    m_net.StartPing();
    m_view.EnableAdvancedLink(false);
  }
  return result;
}

// ---- page command services ----

void CLinkController::SendCommand(int command, int index) {
  // Nothing is queued without a link.
  if (!IsConnected()) return;
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  auto record = BuildCommandPacket(command, index);
  if (!record) return;
  if (command == device::kCmdWifiDefault) {
    // The flag decides the long wait, so it is set before the worker can
    // see the record.
    record->SetProgressFlag(1);
    Queue(std::move(record));
    // The busy flag, factory-reset progress and transfer window follow once the record is queued.
    g_TransferBusy = 1;
    m_view.StartFactoryResetProgress();
    m_view.ShowTransferWindow(1);
    return;
  }
  Queue(std::move(record));
}

// With all 0 the output's speaker type is set in the object even without a link; the records go
// out only when connected. all 1 queues both type commands and every output's crossover group; any
// other value does nothing.
void CLinkController::SendOutputMap(int output, int all) {
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  if (all == 0) {
    CKTV_OutData* out = Output(output);
    if (!out) return;
    // Output has range-checked the index, so the table offset stays within the mapped part.
    out->SetSpeakerType(SpeakerTypeTable[speaker::kMapOffset + output]);
    if (!IsConnected()) return;
    Queue(BuildCommandPacket(device::kCmdSpeakerTypes1, 0));
    Queue(BuildCommandPacket(device::kCmdSpeakerTypes2, 0));
    Queue(out->PutCrossoverGroupSynced());
  } else if (all == 1 && IsConnected()) {
    Queue(BuildCommandPacket(device::kCmdSpeakerTypes1, 0));
    Queue(BuildCommandPacket(device::kCmdSpeakerTypes2, 0));
    for (int i = 0; i < image::kOutputCount; ++i)
      if (CKTV_OutData* out = Output(i)) Queue(out->PutCrossoverGroupSynced());
  }
}

void CLinkController::SendDeletePreset(int preset) {
  if (!IsConnected()) return;
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  // The preset-name command for the preset goes first, then the selection is cleared and the
  // current-preset command queued, all under DeviceLock.
  Queue(BuildCommandPacket(device::kCmdPresetName, preset));
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    g_SelectedPreset = 0;
  }
  Queue(BuildCommandPacket(device::kCmdCurrentPreset, 0));
}

// Calls must pair: restore 0 saves master byte 6 of the system block and zeroes it, any other
// value puts the saved byte back; both queue the master command. A second mute before the restore
// would save the zero.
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
  Queue(BuildCommandPacket(device::kCmdMaster, 0));
}

// A pending block is an edit: it waits, like every other, until the tree
// holds the device's image.
void CLinkController::SetBlock5Pending(int on) { g_PendingSystem5 = on && CanMarkEdits() ? 1 : 0; }

void CLinkController::SetBlock2Pending(int on) { g_PendingSystem2 = on && CanMarkEdits() ? 1 : 0; }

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

// DeviceLock is held from the master mute through the channel records to the restore.
void CLinkController::SendInputChannel(int input) {
  if (!IsConnected()) return;
  CMusic_InData* in = MusicInput(input);
  if (!in) return;
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  MuteForTransfer(0);
  SendChannelMuted(in, frame::kTypeMusic, input);
  MuteForTransfer(1);
}

// For callers that already hold DeviceLock.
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
    Queue(BuildReadCommand(device::kCmdFirmwareProbe, 0));
    Queue(BuildReadCommand(g_StartupReadList[6] ? g_StartupReadList[6] : device::kCmdVersion, 0));
    return;
  }
  Queue(BuildReadCommand(device::kCmdInfoText, 0));
  for (int p = 1; p <= image::kStoredPresetCount; ++p) QueueCounted(BuildReadCommand(device::kCmdPresetName, p));
  static constexpr int kSystemReads[] = {device::kCmdPresetName,    device::kCmdCurrentPreset,
                                         device::kCmdSourceLevels,  device::kCmdMaster,
                                         device::kCmdSpeakerTypes1, device::kCmdSpeakerTypes2};
  for (int command : kSystemReads) QueueCounted(BuildReadCommand(command, 0));
  QueueCounted(BuildReadCommand(device::kCmdSetup, 0));
}

void CLinkController::ReadPresetFromDevice(int preset, int /*unused*/) {
  // The synchronised flag drops even when the read is refused below.
  g_DeviceSynced = 0;
  if (!IsConnected()) {
    ShowLinkFailure();
    return;
  }
  // Out-of-range presets return with the selection unchanged.
  if (preset < 0 || preset > image::kStoredPresetCount) return;
  g_PresetModified = 0;
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    g_SelectedPreset = static_cast<uint8_t>(preset);
  }
  std::unique_lock<std::recursive_mutex> lock(DeviceLock(), std::defer_lock);
  // Preset 0 takes no lock here and keeps the counter, so after CheckDeviceVersion's info reads
  // the working-image reads continue their numbering and the transfer bar covers both.
  if (preset != 0) {
    lock.lock();
    m_counter = 0;
    MuteForTransfer(0);
  }
  // Completions counted from here on belong to this read.
  m_imageMark = m_channel.ImageReadsCompleted();
  QueueBlockReads(preset, true, kDone | kNoRaise);
  // Called after the reads are queued, so the deadline counts them.
  AwaitImage();
  m_view.SetTransferRange(m_counter, false);
  g_TransferBusy = 1;
  // A stored preset's read ends with the working preset's name command and the master restore,
  // then shows the transfer window with argument 1; the working preset uses 0.
  if (preset != 0) {
    QueueCounted(BuildCommandPacket(device::kCmdPresetName, 0));
    MuteForTransfer(1);
    lock.unlock();
    m_view.ShowTransferWindow(1);
  } else {
    m_view.ShowTransferWindow(0);
  }
  g_PresetModified = 0;
}

// The file is chosen before anything is queued; cancelling returns 0 with nothing sent.
int CLinkController::ReadAllPresetsFromDevice() {
  if (!IsConnected()) {
    ShowLinkFailure();
    return 0;
  }
  if (!m_view.ChooseAllPresetsFile()) return 0;
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  m_counter = 0;
  // Every record raises the counter, so with P stored presets of I+O reads each the range is P
  // times I+O; only the last preset's last read carries kDone.
  for (int p = 1; p <= image::kStoredPresetCount; ++p)
    QueueBlockReads(p, false, p == image::kStoredPresetCount ? kDone : 0);
  m_view.SetTransferRange(m_counter, true);
  g_TransferBusy = 1;
  m_view.ShowTransferWindow(1);
  return 1;
}

// Without a link only a stored preset shows the failure box. fromTree pushes the whole tree
// through the hook and sends the names and current preset; otherwise the master is muted around
// the blocks.
void CLinkController::SendPreset(int preset, int fromTree) {
  if (!IsConnected()) {
    if (preset != 0) ShowLinkFailure();
    return;
  }
  if (preset < 0 || preset > image::kStoredPresetCount) return;
  m_counter = 0;
  std::unique_lock<std::recursive_mutex> lock(DeviceLock(), std::defer_lock);
  // DeviceLock is taken only for stored presets.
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
  QueueCounted(BuildCommandPacket(device::kCmdPresetName, preset));
  if (fromTree) {
    QueueCounted(BuildCommandPacket(device::kCmdPresetName, 0));
    QueueCounted(BuildCommandPacket(device::kCmdCurrentPreset, 0));
  }
  {
    // Building a working-preset frame marks the preset modified. Queued and
    // cleared under the lock the change poll takes, the mark is never seen
    // by a poll, which would rename the preset being sent to the custom name.
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    QueueBlockWrites(preset, true, kEnd | kNoRaise);
    g_PresetModified = 0;
  }
  if (!fromTree) MuteForTransfer(1);
  m_view.SetTransferRange(m_counter, true);
  g_TransferBusy = 1;
  m_view.ShowTransferWindow(1);
}

void CLinkController::SendAllPresets() {
  if (!IsConnected()) return;
  m_counter = 0;
  // The master byte is read before MuteForTransfer zeroes it; the final write-back and master
  // command replace a MuteForTransfer(1).
  uint8_t master;
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    master = g_SystemBlock5[6];
  }
  MuteForTransfer(0);
  Queue(BuildCommandPacket(device::kCmdSpeakerTypes1, 0));
  Queue(BuildCommandPacket(device::kCmdSpeakerTypes2, 0));
  {
    // From the first working-preset frame, which marks the preset modified,
    // to the mark's clearing, the change poll waits (see SendPreset).
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    // The working preset goes first, then each stored preset's name command and blocks; only the
    // last stored preset's last block carries kEnd.
    QueueBlockWrites(0, true, 0);
    for (int p = 1; p <= image::kStoredPresetCount; ++p) {
      QueueCounted(BuildCommandPacket(device::kCmdPresetName, p));
      QueueBlockWrites(p, false, p == image::kStoredPresetCount ? kEnd : 0);
    }
    g_SystemBlock5[6] = master;
    Queue(BuildCommandPacket(device::kCmdSourceLevels, 0));
    Queue(BuildCommandPacket(device::kCmdMaster, 0));
    g_PresetModified = 0;
  }
  m_view.SetTransferRange(m_counter, true);
  g_TransferBusy = 1;
  m_view.ShowTransferWindow(1);
}

// States other than 1 and 2 show nothing.
void CLinkController::ShowLinkFailure() { ShowLinkFailureOf(g_LinkState); }

void CLinkController::ShowLinkFailureOf(int state) {
  if (state == 1) Box(textid::kUsbConnectFailure, kConnectionCode);
  else if (state == 2) Box(textid::kNetConnectFailure, kConnectionCode);
}

// No box while a firmware update runs.
void CLinkController::ShowUsbFailure() {
  if (!g_FirmwareMode) Box(textid::kUsbConnectFailure, kConnectionCode);
}

// ---- connection ----

void CLinkController::OpenTail(bool network) {
  if (Trace::On(Trace::kLink)) {
    Trace::Write(Trace::kLink, network ? "connect network " + g_DeviceIp.Get() + ":" +
                                             std::to_string(g_DevicePort.load())
                                       : "connect usb " + g_HidPath);
  }
  // The image wait, queue, dirty flags and counter are reset before the probe and version reads
  // are queued, so those two are the first records the new worker finds.
  ForgetImage();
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
    // Network links set g_NetConnected under DeviceLock; both paths queue the version read there.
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

// The ping starts whether or not a USB device was connected.
void CLinkController::OnStartupConnect() {
  if (ConnectUsb()) OpenTail(false);
  m_net.StartPing();
}

// The reconnect count is reset only when no link was up yet.
int CLinkController::OpenUsbDevice() {
  if (g_HidPath.empty() || !m_usb.Open(g_HidPath)) return 0;
  g_LinkUp = 1;
  if (!IsConnected()) g_ReconnectCount = 0;
  return 1;
}

// First the backend's chosen free device, then each known path that DeviceClaim reports free,
// walked over a copy of g_HidPaths. On failure g_HidPath is cleared and g_LinkState is left as it
// was.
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

// An empty or claimed path returns 0 without touching g_HidPath; success runs the whole OpenTail.
int CLinkController::ConnectNamedUsb(const std::string& path) {
  if (path.empty() || !DeviceClaim::IsDeviceFree(path)) return 0;
  g_HidPath = path;
  if (!OpenUsbDevice()) return 0;
  g_LinkState = 1;
  OpenTail(false);
  return 1;
}

// The claim on g_HidPath is released but the path itself stays; g_LinkState returns to 0 before
// the USB flags are reset.
int CLinkController::DisconnectUsb() {
  TraceLink("disconnect usb");
  ForgetImage();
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

// Only from no link; the state is set to 2 before the attempt, so a second call meanwhile returns
// 0. Off the local subnet the failure is handled at once through OnNetworkConnectDone with result
// 0.
int CLinkController::ConnectNetwork(int fromReachable) {
  if (g_LinkState != 0) return 0;
  g_LinkState = 2;
  if (!m_net.IsOnLocalSubnet()) {
    OnNetworkConnectDone(fromReachable, 0);
    return 0;
  }
  ILinkSink* sink = &m_view;
  // The result is posted as UM_NET_CONNECT_DONE, so it is handled through HandleMessage rather
  // than in the connect callback.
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
  // A failed connect frees the state for another attempt and shows the network box.
  if (!result) {
    g_LinkState = 0;
    TraceLink("failure: network connect");
    Box(textid::kNetConnectFailure, kConnectionCode);
    return;
  }
  g_ReconnectCount = 0;
  m_channel.SetOwner(&m_view);
  OpenTail(true);
  // A connect started by the reachable notice stops the ping by a posted message.
  if (fromReachable) m_view.PostViewMessage(UM_STOP_PING, 0, 0);
}

// Same teardown as DisconnectUsb without the claim release and pending-block resets.
int CLinkController::DisconnectNetwork() {
  TraceLink("disconnect network");
  ForgetImage();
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

int CLinkController::ConnectSerial(const std::string& /*unused*/) {
  // The port comes from g_SerialPortName, not from the argument, and opens at 57600 baud, no
  // parity, 8 data bits, 1 stop bit.
  const std::string port = g_SerialPortName;
  if (!m_serial.OpenPort(&m_view, port, 57600, 'N', 8, 1)) {
    // Only a chosen port is ever opened, so every refusal is news to the
    // installer: a missing port, a file or FIFO that is no terminal, one
    // held by another program or refusing its settings, each says which
    // call refused it and why.
    m_view.PostViewMessage(UM_SERIAL_PORT_ERROR, 0, 0);
    return 0;
  }
  // A reader thread that cannot start closes the port again and reports failure.
  if (!m_serial.StartThread()) {
    m_serial.ClosePort();
    return 0;
  }
  if (Trace::On(Trace::kLink)) Trace::Write(Trace::kLink, "connect serial " + port);
  m_worker.SetConnected(true);
  return 1;
}

int CLinkController::DisconnectSerial() {
  TraceLink("disconnect serial");
  ForgetImage();
  m_serial.ClosePort();
  m_worker.SetConnected(false);
  g_DeviceSynced = 0;
  m_view.ClearPresetDisplay();
  ClearDirty(0);
  g_TransferBusy = 0;
  m_view.HideTransferWindow();
  m_view.ShowLinkStatus(0);
  return 1;
}

void CLinkController::OnSerialPortError() {
  const CSerialPort::PortError error = m_serial.LastPortError();
  // An empty call name means no error was recorded, so nothing is shown.
  if (error.call.empty()) return;
  constexpr int kStopIcon = 0x10;
  m_view.MessageBox(TextRef{textid::kSerialPortError, {error.call, error.reason, error.port}},
                    kStopIcon, 0);
}

// The close, a pause and a blocking connect; the transfer window is hidden only when the connect
// succeeds.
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
    case 3: DisconnectSerial(); break;
    default: break;
  }
}

// Without a link nothing runs; otherwise the worker stops fully before the transport closes.
void CLinkController::CloseLink() {
  if (!IsConnected()) return;
  StopLinkWorker(1);
  CloseActiveTransport();
}

void CLinkController::OnConnectButton() {
  g_FirmwareProbe = 0;
  if (IsConnected()) {
    // The stop shut the transport down and joined the worker: nothing is in
    // flight any more, so the close follows at once.
    StopLinkWorker(1);
    CloseActiveTransport();
    return;
  }
  // Example: two free USB devices and a reachable network show USB1, USB2 and the device address;
  // one free device and the network show USB and WIFI; one free device alone connects at once.
  // Menu entries stop at the command range.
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
      if (!ConnectNamedUsb(g_FreeHidPaths[0])) Box(textid::kUsbConnectFailure, kConnectionCode);
    } else {
      m_view.ShowConnectMenu(usbItems);
    }
  } else if (reachable) {
    ConnectNetwork();
  } else {
    Box(textid::kNoConnection, kConnectionCode);
  }
}

void CLinkController::OnLinkMenuCommand(int id) {
  if (id >= kFirstUsbCommand && id <= kLastUsbCommand) {
    const size_t index = static_cast<size_t>(id - kFirstUsbCommand);
    // An id past the current free-device list shows the failure box like a failed connect.
    if (index >= g_FreeHidPaths.size() || !ConnectNamedUsb(g_FreeHidPaths[index]))
      Box(textid::kUsbConnectFailure, kConnectionCode);
  } else if (id == kMenuUsb) {
    // The state is claimed before ConnectUsb and given back on failure.
    if (g_LinkState != 0 || IsConnected()) return;
    g_LinkState = 1;
    if (ConnectUsb()) {
      OpenTail(false);
    } else {
      g_LinkState = 0;
      Box(textid::kUsbConnectFailure, kConnectionCode);
    }
  } else if (id == kMenuNetwork) {
    ConnectNetwork();
  }
}

void CLinkController::ShowFirmwareFailure() {
  Box(textid::kFirmwareFailed, kFirmwareCode);
  m_view.SetFirmwareStatus(TextRef{textid::kFirmwareFailed, {}});
}

// The link closes first; during an update the firmware failure is shown after it.
int CLinkController::CloseLinkForRemoval() {
  CloseLink();
  if (g_FirmwareMode) ShowFirmwareFailure();
  return 1;
}

int CLinkController::AbortFirmwareLink() {
  CloseLink();
  g_FirmwareMode = 0;
  Box(textid::kFirmwareAborted, kFirmwareCode);
  return 1;
}

void CLinkController::OnDeviceArrival(const HidDeviceInfo& device) {
  // Arrivals are ignored while any link is set, connected or an update runs; zero vendor and
  // product ids are looked up by path before the match.
  if (g_LinkState != 0 || IsConnected() || m_view.IsFirmwareUpdateRunning()) return;
  HidDeviceInfo identity = device;
  if (identity.vendorId == 0 && identity.productId == 0) {
    if (auto found = m_usb.Backend().Find(device.path)) identity = *found;
  }
  if (!CUsbLink::Matches(identity)) return;
  ConnectNamedUsb(device.path);
}

void CLinkController::OnDeviceRemoval(const std::string& path) {
  // Another device's removal, or one while the link is not USB, only refreshes the device list.
  if (!SameIgnoringCase(path, g_HidPath) || g_LinkState != 1) {
    m_usb.EnumerateHidDevices();
    return;
  }
  if (!g_LinkUp || !IsConnected()) return;
  // After the end step the device restarts into its new firmware.
  if (g_FirmwareMode && g_FirmwareDone) return;
  // The last firmware step decides: after the apply step the link is only marked down, the wake
  // step is ignored entirely, anything else closes the link.
  const int tag = g_LastFirmwareStep;
  if (tag == device::kFwApply) {
    // The firmware start makes the device restart: the firmware code
    // reopens it.
    g_LinkUp = 0;
    return;
  }
  if (tag == device::kFwWake) return;
  g_LinkUp = 0;
  TraceLink("failure: the device in use was removed");
  const bool firmware = g_FirmwareMode != 0;
  CloseLink();
  DeviceClaim::ReleaseDevice(g_HidPath);
  m_usb.EnumerateHidDevices();
  g_FirmwareMode = 0;
  g_HidPath.clear();
  // The boxes once the link is closed and forgotten.
  if (firmware) ShowFirmwareFailure();
  else Box(textid::kUsbConnectFailure, kConnectionCode);
}

void CLinkController::OnDeviceReachable() { ConnectNetwork(1); }

void CLinkController::OnStopPing() { m_net.StopPing(1); }

void CLinkController::OnNetworkError() {
  // Each error raises the count; the first two since the last successful connect try a reopen and
  // restart the worker with a fresh parser. Example: a third error in a row closes the link and
  // resets the count.
  ++g_ReconnectCount;
  if (g_ReconnectCount <= 2 && ReopenNetwork()) {
    m_channel.ResetParser();
    StartLinkWorker();
    return;
  }
  StopLinkWorker(1);
  DisconnectNetwork();
  g_ReconnectCount = 0;
  TraceLink("failure: network reopen");
  Box(textid::kNetConnectFailure, kConnectionCode);
}

void CLinkController::OnTransferError() {
  if (!IsConnected()) return;
  TraceLink("failure: exchange abandoned, link closed");
  // State and firmware mode are saved first, since DisconnectUsb and DisconnectNetwork set
  // g_LinkState to 0 and the failure boxes need them.
  const int state = g_LinkState;
  const bool firmware = g_FirmwareMode != 0;
  StopLinkWorker(1);
  g_FirmwareMode = 0;
  CloseActiveTransport();
  m_channel.ClearQueue();
  if (firmware) ShowFirmwareFailure();
  ShowLinkFailureOf(state);
}

void CLinkController::OnReopenUsb() {
  // A successful reconnect restarts the worker without OpenTail, so the queue is kept.
  if (m_usb.IsOpen()) m_usb.Close();
  if (ConnectUsb()) StartLinkWorker();
}

void CLinkController::OnNeedFirmware() {
  CloseLink();
  Box(textid::kNeedFirmware, kFirmwareCode);
}

// ---- version check ----

void CLinkController::CheckDeviceVersion() {
  // A version notice that arrives after its link was closed belongs to no
  // link: answering it would reconnect (reject) or queue a read for nothing.
  if (!IsConnected()) return;
  // The copy, terminator included, is taken under ModelMutex, so the checks, the trace and the box
  // keep the received text after the reject blanks the global one.
  char version[image::kVersionSize + 1];
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    std::memcpy(version, g_DeviceVersion, sizeof version);
  }
  // OnConnectButton finds the link up and closes it; the queue is emptied afterwards and the
  // version text blanked.
  const auto reject = [&](bool tell) {
    if (Trace::On(Trace::kLink))
      Trace::Write(Trace::kLink, std::string("failure: device version ") + version);
    OnConnectButton();
    m_channel.ClearQueue();
    {
      std::lock_guard<std::recursive_mutex> model(ModelMutex());
      // Spaces over the text; the terminator stays for the readers of the text.
      std::memset(g_DeviceVersion, ' ', image::kVersionSize);
      g_DeviceVersion[image::kVersionSize] = 0;
    }
    if (tell) ShowVersionMismatch(version[7]);
  };
  // A difference in the first seven characters rejects silently; when only the eighth, the major
  // digit, differs the mismatch box names it.
  if (std::memcmp(version, kExpectedVersion, 7) != 0) {
    reject(false);
    return;
  }
  if (version[7] != kExpectedVersion[7]) {
    reject(true);
    return;
  }
  // The link counts as synchronised only once this read is in the tree
  // (OnImageApplied); until then no edit is marked for sending.
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  // The image read clears the preset selection that the current-preset read
  // queued before it brings back; the worker writes that answer under the
  // model's lock, so holding it here keeps a quick answer from coming first
  // and being cleared.
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  RequestDeviceInfo(1);
  ReadPresetFromDevice(0);
}

// Example: if the expected major digit were '3', a device '2' gives the device-lower text with
// '3', a device '4' gives the software-lower text with '4', and a non-digit counts as 0 and so as
// lower. The code differs only by language.
TextRef CLinkController::VersionMismatchText(char deviceMajor, bool chinese, int* code) {
  const int s = kExpectedVersion[7] - '0';
  const int d = deviceMajor >= '0' && deviceMajor <= '9' ? deviceMajor - '0' : 0;
  if (code) *code = chinese ? -4 : -5;
  if (d < s) return {textid::kDeviceVersionLower, {std::string(1, kExpectedVersion[7])}};
  return {textid::kSoftwareVersionLower, {std::string(1, deviceMajor)}};
}

void CLinkController::ShowVersionMismatch(char deviceMajor) {
  int code = 0;
  const TextRef text = VersionMismatchText(deviceMajor, g_Chinese != 0, &code);
  m_view.MessageBox(text, 0, code);
}

// ---- firmware update ----

int CLinkController::LoadFirmwareFile() {
  // A refused file is traced with its name and shows the update-file box under a
  // language-dependent code.
  if (m_firmware.LoadFirmwareFile(g_FirmwareFile)) return 1;
  if (Trace::On(Trace::kLink)) Trace::Write(Trace::kLink, "firmware file refused: " + g_FirmwareFile);
  Box(textid::kUpdateFileError, g_Chinese ? -2 : -3);
  return 0;
}

int CLinkController::DisconnectLink() {
  CloseLink();
  return 1;
}

// Unlike ConnectNamedUsb no OpenTail runs: the attached paths and the device path go to the
// firmware exchange, the queue is emptied and the worker starts in firmware mode.
int CLinkController::ConnectUsbForUpdate(const std::string& path) {
  if (path.empty() || !DeviceClaim::IsDeviceFree(path)) return 0;
  g_HidPath = path;
  if (!OpenUsbDevice()) return 0;
  std::set<std::string> attached;
  for (const auto& info : m_usb.Backend().Enumerate()) attached.insert(info.path);
  m_fwExchange.Arm(std::move(attached), path);
  m_channel.ClearQueue();
  g_FirmwareMode = 1;
  StartLinkWorker();
  return 1;
}

int CLinkController::BeginNetworkForUpdate() {
  if (!m_net.IsReachable()) return 0;
  ILinkView* view = &m_view;
  // Posted with kFirmwareConnect, which HandleMessage leaves to the view to finish through
  // DropNetworkForUpdate or FinishNetworkForUpdate.
  m_net.ConnectAsync([view](int result) { view->PostViewMessage(UM_NET_CONNECT_DONE, kFirmwareConnect, result); });
  return 1;
}

void CLinkController::DropNetworkForUpdate(int result) {
  // A socket opened for an update that will not go on is closed unless a link is up.
  if (result && !IsConnected()) m_net.Close();
}

int CLinkController::FinishNetworkForUpdate(int result) {
  if (!result || IsConnected()) return 0;
  // A network update arms the exchange with no attached paths and no device path.
  m_fwExchange.Arm({}, {});
  m_channel.ClearQueue();
  m_channel.ResetParser();
  g_FirmwareMode = 1;
  g_NetConnected = 1;
  StartLinkWorker();
  return 1;
}

int CLinkController::UsbHandshakeStep(const std::string& path, int retry) {
  if (ConnectUsbForUpdate(path)) return 1;
  // A failed open has released its own claim already; a claim of another
  // running copy is not ours to release. The dialog shows the retry.
  if (retry) return 0;
  g_FirmwareMode = 0;
  ShowLinkFailure();
  m_channel.ClearQueue();
  Box(textid::kFirmwareAborted, kFirmwareCode);
  return 0;
}

// Posts UM_FIRMWARE_FAILED, which OnFirmwareFailed answers with the link and firmware boxes.
void CLinkController::NetworkHandshakeFailed() {
  g_FirmwareMode = 0;
  m_channel.ClearQueue();
  m_view.SetFirmwareStatus(TextRef{textid::kFirmwareFailed, {}});
  m_view.PostViewMessage(UM_FIRMWARE_FAILED, 0, 0);
}

void CLinkController::OnFirmwareDone(intptr_t lParam) {
  // Only the hex end notice while in firmware mode closes the link and reports success; other
  // notices are ignored.
  if (lParam != CFirmwareUpdate::kHexEnd || !g_FirmwareMode) return;
  StopLinkWorker(1);
  g_FirmwareMode = 0;
  CloseActiveTransport();
  m_channel.ClearQueue();
  Box(textid::kFirmwareSucceeded, kConnectionCode);
}

void CLinkController::OnFirmwareFailed() {
  ShowLinkFailure();
  Box(textid::kFirmwareFailed, kFirmwareCode);
}

// HandleMessage leaves UM_FIRMWARE_REOPENED to the view, which hands the path here; it replaces
// g_HidPath only during an update.
void CLinkController::OnFirmwareReopened(const std::string& path) {
  if (g_FirmwareMode && !path.empty()) g_HidPath = path;
}
