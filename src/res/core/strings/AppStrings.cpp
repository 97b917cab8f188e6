// Texts of the application frame, its dialogs and messages.
#include "res/core/StringTable.h"

#include "logic/AppTextIds.h"
#include "link/FirmwareDialogTextIds.h"
#include "logic/ViewTextIds.h"

namespace {

using namespace textid;

// Each row holds an id, then the Chinese text, then the English text. kMenuLanguage is crossed
// over, reading English in the Chinese column and Chinese in the English column, so the menu item
// names the other language. kMenuLanguageChineseLocale shows 中文 in both. An ampersand before a
// letter, as in (&E), marks the item's access key, so keep it in both columns. kUpgradeMenuUsb
// carries a %1 placeholder in both texts, so either language takes the same argument.
constexpr StringEntry kAppRows[] = {
    {kReadMusicFileError, "读音乐文件错误!", "Read MusicFile  Error"},
    {kMenuLoadMachinePreset, "加载 机器预置场景(&E)", "Load Machine Preset(&E)"},
    {kMenuSaveMachinePreset, "另存为 机器预置场景(&I)", "Save As Machine Preset(&I)"},
    {kMenuDeleteMachinePreset, "删除 机器预置场景(&D)", "Delete Machine Preset(&D)"},
    {kMenuLoadPcFile, "加载 电脑上场景文件(&O)", "Load PC Presets File(&O)"},
    {kMenuLoadAllPresets, "加载 整机场景", "Load All Presets"},
    {kMenuSavePcFile, "另存为 电脑上场景文件(&S)", "Save As PC Presets File(&S)"},
    {kMenuSaveAllPresets, "保存 整机场景", "Save All Presets"},
    {kMenuFirmwareUpdate, "固件更新", "Firmware Update"},
    {kMenuAdvanced, "高级", "Advanced"},
    {kMenuLanguage, "English", "Chinese"},
    {kMenuLanguageChineseLocale, "中文", "中文"},
    {kMenuHelp, "帮助(&F)", "Help(&F)"},
    {kMenuAbout, "关于(&A)...", "About(&A)"},
    {kMenuBootSource, "开机默认音源", "Boot up default source"},
    {kMenuFactoryReset, "恢复出厂设置", "Factory Reset"},
    {kMenuUsb, "USB", "USB"},
    {kMenuNetwork, "WIFI", "WIFI"},
    {kInputHiLevel, "高电平", "Hi.level"},
    {kInputAux, "低电平", "AUX"},
    {kInputSpdif, "数字", "SPDIF"},
    {kInputBluetooth, "蓝牙", "Bluetooth"},
    {kMixerHiLevel, "高电平", "Hi.Level"},
    {kMixerAux, "低电平", "AUX"},
    {kMixerSpdif, "数字", "S/PDIF"},
    {kMixerBluetooth, "蓝牙", "Bluetooth"},
    {kMixerOff, "关闭", "OFF"},
    {kCustomName, "自定义", "Custom"},
    {kHelpMissing, "没有发现帮助文件!", "Not find help file!"},
    {kHelpCaption, "帮助", "Help"},
    {kAboutCaption, "关于", "About"},
    {kAboutVersion, "Kelbos Version 1.0", "Kelbos Version 1.0"},
    {kDisplayCaption, "数据传输", "Data transmission"},
    {kDisplayLabel, "数据正在传输中", "Data transmission"},
    {kDisplayEnd, "数据传输结束", "End of data transmission"},
    {kFactoryResetLabel, "正在恢复出厂设置", "Load factory defaults"},
    {kFactoryResetCaption, "高级", "Advanced"},
    {kFactoryResetDone, "恢复出厂设置成功", "Load factory default success"},
    {kUpgradeCaption, "设备固件更新", "Device Firmware Update"},
    // A space between the Latin word and the ideographs, as Chinese sets
    // them: without it the x's ink ran into 文.
    {kUpgradeFileGroup, "Hex 文件", "Update File"},
    {kUpgradeHexFile, "Hex 文件", "Hex File"},
    {kUpgradeInterface, "通信接口", "Communication interface"},
    {kUpgradeQuit, "退出", "Quit"},
    {kUpgradeUpdate, "更新", "Update"},
    {kUpgradeBrowse, "浏览文件", "Browse file"},
    {kUpgradeQuitQuestion, "更新未完成，强行退出会损坏设备，是否退出?",
     "Update is not completed, will be forced to exit the damaged equipment, whether to exit?"},
    {kUpgradeMenuUsb, "USB%1", "USB%1"},
    {kUpgradeMenuNetwork, "网络", "Network"},
};
// The build stops when strrows::Valid rejects this table against strrange::App. Its message names
// what is checked: ids sorted, inside the App range, and both languages filled. A new row
// therefore goes at its id's place in the order, with both texts written.
static_assert(strrows::Valid(kAppRows, strrange::App), "App texts: sorted, in range, both languages");

}  // namespace

// Returns a view over the namespace-scope array, which has static storage, so the span stays valid
// for the whole program and no row is copied.
std::span<const StringEntry> stringtable::App() { return kAppRows; }
