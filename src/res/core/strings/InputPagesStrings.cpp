// Texts of the input, mixer and settings pages.
#include "res/core/StringTable.h"

namespace {

// Ids are written as bare numbers in three blocks. The matrix rows are 6000 plus the mix input
// index, so input 10 gives 6010, AUX-L. The input page runs 6300..6316 with 6308 and 6309 unused,
// and the settings dialogs run 6600..6608. Rows stay in ascending id order, and \n breaks the line
// in both texts of 6603.
constexpr StringEntry kRows[] = {
    // Matrix: the row names, mix inputs 0..15.
    {6000, "高电平1", "Hi.Level1"},
    {6001, "高电平2", "Hi.Level2"},
    {6002, "高电平3", "Hi.Level3"},
    {6003, "高电平4", "Hi.Level4"},
    {6004, "高电平5", "Hi.Level5"},
    {6005, "高电平6", "Hi.Level6"},
    {6006, "高电平7", "Hi.Level7"},
    {6007, "高电平8", "Hi.Level8"},
    {6008, "高电平9", "Hi.Level9"},
    {6009, "高电平10", "Hi.Level10"},
    {6010, "低电平-L", "AUX-L"},
    {6011, "低电平-R", "AUX-R"},
    {6012, "数字-L", "SPDIF-L"},
    {6013, "数字-R", "SPDIF-R"},
    {6014, "蓝牙-L", "Bluetooth-L"},
    {6015, "蓝牙-R", "Bluetooth-R"},
    // Input page: the sources, the page and its mode captions.
    {6300, "数字", "S/PDIF"},
    {6301, "高电平", "Hi.Level"},
    {6302, "蓝牙", "Phone"},
    {6303, "AUX1", "AUX1"},
    {6304, "AUX2", "AUX2"},
    {6305, "AUX3", "AUX3"},
    {6306, "关闭", "OFF"},
    {6307, "无", "None"},
    {6310, "输入", "Input"},
    {6311, "三路AUX", "AUX x3"},
    {6312, "两路AUX", "AUX x2"},
    {6313, "一路AUX", "AUX x1"},
    {6314, "高电平模式0", "Hi.Level Mode 0"},
    {6315, "高电平模式1", "Hi.Level Mode 1"},
    {6316, "输入接口", "Input connectors"},
    // Settings: the Options menu's dialogs.
    {6600, "高级设置", "Advanced settings"},
    {6601, "开机默认音源", "Boot up default source"},
    {6602, "输入噪声门限设置", "Input noise threshold set"},
    {6603, "请选择开机时的\n默认音源:", "Please select the default source \nfor powering up:"},
    {6604, "高电平", "Hi.Level"},
    {6605, "低电平", "AUX"},
    {6606, "数字", "S/PDIF"},
    {6607, "衰减", "Attenuation"},
    {6608, "噪声门开关", "Noise gate switch"},
};
// Every number above must fall inside strrange::InputPages, so moving a block of ids means
// changing that range too.
static_assert(strrows::Valid(kRows, strrange::InputPages), "InputPages texts: sorted, in range, both languages");

}  // namespace

// The span views static storage and stays valid after the call returns.
std::span<const StringEntry> stringtable::InputPages() { return kRows; }
