// Texts the link hands to the view: ids of the Link range of
// res/core/StringTable.h, looked up when the view shows them.
#pragma once

#include "model/TextIds.h"

namespace textid {
enum : int {
  kUsbConnectFailure = 2000,
  kNetConnectFailure = 2001,
  kNoConnection = 2002,
  kFirmwareFailed = 2003,       // the status line
  kFirmwareAborted = 2004,
  kNeedFirmware = 2005,
  kDeviceVersionLower = 2006,   // %1: our major version digit
  kSoftwareVersionLower = 2007, // %1: the device's major version digit

  // The serial link and the Link dialog (2500..2599).
  kSerialPortError = 2500,      // %1 the system call, %2 its reason, %3 the port
  kSerialErrorCaption = 2501,
  kLinkDialogCaption = 2502,
  kLinkButton = 2503,
  kLinkUseUsb = 2504,
  kLinkUseWifi = 2505,
  kLinkUseCom = 2506,
  kNoSerialPort = 2507,         // the single item of an empty port list

  // The firmware update (2600..2999).
  kUpdateFileError = 2600,
  kFirmwareBegins = 2601,
  kFirmwareProgramming = 2602,
  kFirmwareSucceeded = 2603,
  kFirmwareConnectedUsb = 2604,
  kFirmwareConnectedNetwork = 2605,
  kFirmwareErasing = 2606,
};
}  // namespace textid
