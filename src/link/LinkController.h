// The view's side of the device link, without the view: which device to
// open and how, what to queue for each page command and bulk transfer,
// whether a connected device fits this program, and what to tell the view
// at each step. The main view owns one controller for the whole run,
// forwards its link messages to HandleMessage and its menu commands to the
// matching operations, and implements ILinkView for what the user sees.
//
// The device counts as synchronised (g_DeviceSynced, edits are sent) only
// once a whole image read has been loaded into the tree: the view's handler
// of WM_USER+110 loads the tree and then calls OnImageApplied(). A read that
// is not applied within its bound ends the link as a failed exchange.
//
// Message boxes come last in every handler: after the link's state is
// consistent and with no lock held, so that whatever the box's modal loop
// dispatches meets a settled link.
//
// Threads: every operation runs on the UI thread. The link worker and the
// reachability thread reach the view only through posted messages.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "link/FirmwareExchange.h"
#include "link/FirmwareUpdate.h"
#include "link/KTVCommand.h"
#include "link/LinkSink.h"
#include "link/LinkWorker.h"
#include "link/SerialPort.h"
#include "model/DeviceCommands.h"

class CUsbLink;
class CNet_Socket;
class CMusic_InData;
class CKTV_OutData;
class CKTV_Data;
struct HidDeviceInfo;

// What the link needs of the parameter tree. The application wires these
// to its CKTV_Data; tests wire what they check.
struct LinkModelHooks {
  // One frame: a pending system block, the first changed group or the idle
  // poll (link worker thread).
  std::function<std::unique_ptr<CSendData>()> pollChanges;
  // Clears every change flag; the argument becomes the block-5 pending flag.
  std::function<void(int)> clearDirty;
  // Writes the whole tree into the working preset.
  std::function<void()> pushAll;
  std::function<CMusic_InData*(int)> musicInput;
  // Default: the tree's output objects in channel order.
  std::function<CKTV_OutData*(int)> output;
};

class CLinkController {
 public:
  // The device family and major version this program works with.
  static constexpr const char* kExpectedVersion = device::kExpectedVersion;
  static constexpr int kMenuUsb = 732;
  static constexpr int kMenuNetwork = 733;
  static constexpr int kFirstUsbCommand = 6600;
  static constexpr int kLastUsbCommand = 6700;

  CLinkController(ILinkView& view, CUsbLink& usb, CNet_Socket& net);
  ~CLinkController();
  CLinkController(const CLinkController&) = delete;
  CLinkController& operator=(const CLinkController&) = delete;

  void SetModelHooks(LinkModelHooks hooks);
  // Runs on the UI thread right after each record this controller queues:
  // a test plays the link worker's part at exactly that point.
  void SetQueueWatch(std::function<void()> watch) { m_queueWatch = std::move(watch); }
  // The hooks of a whole parameter tree (the document's CKTV_Data).
  static LinkModelHooks TreeHooks(CKTV_Data& tree);
  CKTVCommand& Channel() { return m_channel; }
  CSerialPort& SerialPort() { return m_serial; }
  CLinkWorker& Worker() { return m_worker; }
  bool IsConnected() const { return m_worker.IsConnected(); }
  int TransferCounter() const { return m_counter; }

  // Routes the link's own notices to their handlers; false for any other
  // message (the view handles those itself, WM_USER+110 included).
  bool HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam);

  // The view has loaded the tree from an image read (its WM_USER+110
  // handler, after the load). Marks the link synchronised when that read is
  // the one this link is waiting for; a notice of an older read or link
  // changes nothing.
  void OnImageApplied();
  // True while an image read is queued and not yet applied.
  bool IsAwaitingImage() const { return m_awaitingImage; }

  // Worker.
  void StartLinkWorker();
  int StopLinkWorker(int full);

  // Page command services.
  void SendCommand(int command, int index);
  void SendOutputMap(int output, int all);
  void SendDeletePreset(int preset);
  void MuteForTransfer(int restore);
  void SetBlock5Pending(int on);
  void SetBlock2Pending(int on);
  void SendInputChannel(int input);
  void SendOutputChannelMuted(int output);
  void SendOutputChannelMutedNoLock(int output);
  void SendOutputOff(int output);
  void Reserved() {}

  // Bulk transfers.
  void RequestDeviceInfo(int full);
  void ReadPresetFromDevice(int preset, int unused = 0);
  int ReadAllPresetsFromDevice();
  void SendPreset(int preset, int fromTree);
  void SendAllPresets();
  void ShowLinkFailure();
  void ShowUsbFailure();

  // Connection.
  void OnStartupConnect();
  int OpenUsbDevice();
  int ConnectUsb();
  int ConnectNamedUsb(const std::string& path);
  int DisconnectUsb();
  int ReopenUsb();
  // Starts the connect off the UI thread: 1 when under way (the result
  // arrives as UM_NET_CONNECT_DONE), 0 when it could not start (a link is
  // active, or the device is on no local subnet: then the failure shows).
  int ConnectNetwork(int fromReachable = 0);
  void OnNetworkConnectDone(int fromReachable, int result);
  int DisconnectNetwork();
  int ReopenNetwork();
  // Opens the port named by g_SerialPortName at 57,600 8N1 and starts its
  // thread; 1 and connected when it opened, else 0 with nothing changed but
  // UM_SERIAL_PORT_ERROR posted, whatever refused the open.
  // Starts no worker and queues nothing.
  int ConnectSerial(const std::string& unused = {});
  int DisconnectSerial();
  void OnConnectButton();
  // Menu items 732, 733 and the numbered USB items 6600..6700.
  void OnLinkMenuCommand(int id);
  void CloseActiveTransport();
  int CloseLinkForRemoval();
  int AbortFirmwareLink();
  void OnDeviceArrival(const HidDeviceInfo& device);
  void OnDeviceRemoval(const std::string& path);
  void OnDeviceReachable();
  void OnStopPing();
  void OnNetworkError();
  void OnTransferError();
  void OnReopenUsb();
  void OnNeedFirmware();
  // The serial port's last refused system call, shown on the UI thread.
  void OnSerialPortError();

  // Firmware update (the update dialog's operations on the link).
  CFirmwareUpdate& Firmware() { return m_firmware; }
  // Loads g_FirmwareFile; a refused file shows the file error (-2/-3) and
  // gives 0 with nothing queued and the link left as it was.
  int LoadFirmwareFile();
  // Stops the worker and closes the active transport, when connected.
  int DisconnectLink();
  // Opens `path` (when no running copy claims it) and starts the worker in
  // firmware mode: 1, else 0.
  int ConnectUsbForUpdate(const std::string& path);
  // The network connect of an update runs off the UI thread: its result
  // comes as UM_NET_CONNECT_DONE with wParam kFirmwareConnect, which the
  // view hands to whoever started it; FinishNetworkForUpdate then starts
  // the worker (1) or closes the socket (0). 0 when it could not start.
  int BeginNetworkForUpdate();
  int FinishNetworkForUpdate(int result);
  // A connect result nobody waits for any more: its socket is closed.
  void DropNetworkForUpdate(int result);
  static constexpr uintptr_t kFirmwareConnect = 2;
  // One USB attempt of the handshake on the device the user picked: 1 when
  // the update runs. With retry 0 a miss is final: firmware mode off, the
  // link-failure text and the aborted-update box.
  int UsbHandshakeStep(const std::string& path, int retry);
  // A final network miss: firmware mode off, queue cleared, WM_USER+158.
  void NetworkHandshakeFailed();
  // WM_USER+151: only lParam 57 ends the update.
  void OnFirmwareDone(intptr_t lParam);
  // WM_USER+158.
  void OnFirmwareFailed();
  // The restarted device came back under `path`.
  void OnFirmwareReopened(const std::string& path);

  // Version check.
  void CheckDeviceVersion();
  void ShowVersionMismatch(char deviceMajor);
  // The mismatch text for a device major-version character, and its box code,
  // which still tells the language the box was raised in (-4 Chinese, -5
  // English).
  static TextRef VersionMismatchText(char deviceMajor, bool chinese, int* code);

 private:
  // Common tail of every successful connection.
  void OpenTail(bool network);
  // Progress bookkeeping of a bulk-transfer record, then enqueue.
  void QueueCounted(std::unique_ptr<CSendData> record, int flags = 0);
  // The 4 input and 12 output blocks of one preset, counted; the last
  // output's record gets lastFlags. Reads land in the working image when
  // intoWorking; writes carry the working image's blocks when fromWorking,
  // else stored preset `preset`'s.
  void QueueBlockReads(int preset, bool intoWorking, int lastFlags);
  void QueueBlockWrites(int preset, bool fromWorking, int lastFlags);
  void Queue(std::unique_ptr<CSendData> record);
  void Box(int textId, int code);
  void ClearDirty(int flag);
  void ShowFirmwareFailure();
  // Stops the worker and closes the transport, when a link is up.
  void CloseLink();
  // The failure text of link state `state` (1 USB, 2 network; else none).
  void ShowLinkFailureOf(int state);
  // Edits may mark groups: a synchronised, connected link.
  bool CanMarkEdits() const;
  // Waits for the image read just queued (records ahead of it included).
  void AwaitImage();
  void ForgetImage();
  CKTV_OutData* Output(int i) const;
  CMusic_InData* MusicInput(int i) const;
  void PauseMs(int ms);
  // A whole input or output block goes out muted and the channel's own on
  // state follows it, so the device never plays a half-written block.
  template <class ChannelData>
  void SendChannelMuted(ChannelData* channel, int type, int index);

  ILinkView& m_view;
  CUsbLink& m_usb;
  CNet_Socket& m_net;
  CKTVCommand m_channel;
  // Before the worker: the worker's stop still reaches the port.
  CSerialPort m_serial{m_channel};
  // Before the worker, whose hooks run them until it has stopped.
  CFirmwareUpdate m_firmware;
  CFirmwareExchange m_fwExchange{m_channel, m_firmware, m_worker};
  CLinkWorker m_worker;
  LinkModelHooks m_hooks;
  std::function<void()> m_queueWatch;
  int m_counter = 0;
  uint8_t m_savedMaster = 1;
  bool m_awaitingImage = false;
  long m_imageMark = 0;
};
