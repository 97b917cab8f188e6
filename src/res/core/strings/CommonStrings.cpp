// Texts every part of the program shows: message captions, the link status,
// the program's name and version.
#include "res/core/StringTable.h"

namespace {

constexpr StringEntry kCommonRows[] = {
    {strid::kPrompt, "提示", "Prompting"},
    {strid::kWarning, "警告", "Warning"},
    {strid::kNotConnected, "未连接设备", "Not connected devices"},
    {strid::kConnected, "已连接设备", "Connected device"},
    {strid::kFontCannotCreate, "字体不能创建!", "Font could not be created!"},
    {strid::kAppTitle, "Quorvantelmix", "Quorvantelmix"},
    {strid::kProductName, "Quorvantelmix", "Quorvantelmix"},
    {strid::kSoftwareVersion, "软件版本 RUDO-VI3.03", "Software version RUDO-VI3.03"},
};
static_assert(strrows::Valid(kCommonRows, strrange::Common), "common texts: sorted, in range, both languages");

}  // namespace

std::span<const StringEntry> stringtable::Common() { return kCommonRows; }
