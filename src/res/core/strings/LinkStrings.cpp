// Texts the link names by id: connection and firmware notices, version checks.
#include "res/core/StringTable.h"

#include "link/LinkTextIds.h"

namespace {

using namespace textid;

// Placeholders %1, %2 and %3 are filled in by the caller and appear in both languages, so either
// text takes the same arguments. The English wording of kSerialPortError reads them as the
// operation, the error and the port. In the two version rows %1 occurs twice within one text, and
// \n breaks the line inside a message. kNoSerialPort is the literal word NULL in both languages.
constexpr StringEntry kLinkRows[] = {
    {kUsbConnectFailure, "连接失败  请检查USB线缆是否插好或\n该设备已经连接上了另一软件!", "Connection failure!"},
    {kNetConnectFailure, "连接失败  请检查WIFI是否已连接到设备或\n该设备已经连接上了另一软件!",
     "Connection failure!"},
    {kNoConnection, "没有连接可以打开", "No connection can be opened"},
    {kFirmwareFailed, "固件更新失败", "The firmware update failed"},
    {kFirmwareAborted, "固件更新失败!", "The firmware update failed!"},
    {kNeedFirmware, "设备异常 请更新固件!", "Please Update the Firmware!"},
    {kDeviceVersionLower,
     "设备版本比PC软件版本号低，只有版本号为“VODU-DA%1.01到VODU-DA%1.99”之间的设备才能和该版本的PC软件连接。",
     " If device version is lower than the software version, only the device at version, VODU-DA%1.01 to "
     "VODU-DA%1.99, can be connected with this software."},
    {kSoftwareVersionLower,
     "PC软件版本比设备版本号低，只有版本号为“DIDO-VO%1.01到DIDO-VO%1.99”之间的PC软件才能和该版本的设备连接。",
     " If software version is lower than the device version, only the software at version, DIDO-VO%1.01 to "
     "DIDO-VO%1.99, can be connected with this device."},
    {kSerialPortError, "%1 失败: %2\n端口: %3", "%1 failed: %2\nPort: %3"},
    {kSerialErrorCaption, "Application Error", "Application Error"},
    {kLinkDialogCaption, "联机", "Link"},
    {kLinkButton, "联机", "Link"},
    {kLinkUseUsb, "使用USB连接到设备", "Use the USB connect to the device"},
    {kLinkUseWifi, "使用WIFI无线连接到设备", "Use the WIFI connect to the device"},
    {kLinkUseCom, "使用COM连接到设备", "Use the COM connect to the device"},
    {kNoSerialPort, "NULL", "NULL"},
    {kUpdateFileError, "更新文件错误!", "Update file error!"},
    {kFirmwareBegins, "固件更新开始 请勿中断", "Firmware update begins Do not interrupt"},
    {kFirmwareProgramming, "数据传输中 请勿中断", "Programming Do not interrupt"},
    {kFirmwareSucceeded, "更新完成", "Update successfully"},
    {kFirmwareConnectedUsb, "连接Usb", "Connected Usb"},
    {kFirmwareConnectedNetwork, "连接网络", "Connected NetWork"},
    {kFirmwareErasing, "擦除中......", "Erasing......"},
};
// Ids are the textid names from LinkTextIds.h. The build stops if any of them falls outside
// strrange::Link or if the rows are out of order.
static_assert(strrows::Valid(kLinkRows, strrange::Link), "link texts: sorted, in range, both languages");

}  // namespace

// Returns a view of the array above, and no rows are copied.
std::span<const StringEntry> stringtable::Link() { return kLinkRows; }
