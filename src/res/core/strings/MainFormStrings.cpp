// Texts of the main form: its button faces, questions and notices.
#include "res/core/StringTable.h"

namespace {

// The skin face rows in MainFormFaces.cpp name these ids (kMixer, kEncrypt, kLink, kDelay,
// kPreset, kConnect, kDisconnect and others) beside each button face, so renaming or removing an
// id here touches those faces too. kOutputsLockedHint quotes the Encrypt button's label, 加密 or
// Encrypt. If kEncrypt's text changes, change the hint to match.
constexpr StringEntry kMainFormRows[] = {
    {strid::kMixer, "混音", "Mixer"},
    {strid::kLink, "联调", "Link"},
    {strid::kEncrypt, "加密", "Encrypt"},
    {strid::kMemory, "存储", "Memory"},
    {strid::kOptions, "选项", "Options"},
    {strid::kConnect, "连接", "Connect"},
    {strid::kDisconnect, "断开", "Disconnect"},
    {strid::kDelay, "延时", "Delay"},
    {strid::kResetOutput, "重置输出", "Reset output"},
    {strid::kPreset, "预设:", "Preset:"},
    {strid::kRestoreAllEq, "是否恢复所有均衡?", "Confirm restore all EQ?"},
    {strid::kBypassAllEq, "是否直通所有均衡?", "Confirm bypass all EQ?"},
    {strid::kResetAllEq, "是否重置所有均衡?", "Confirm reset all EQ?"},
    {strid::kPeqToGeq, "是否把参量均衡模式转换为图示均衡模式?", "Whether the PEQ Mode convert to GEQ Mode?"},
    {strid::kGeqToPeq, "是否把图示均衡模式转换为参量均衡模式?", "Whether the GEQ Mode convert to PEQ Mode?"},
    {strid::kWifiDefaultOk, "恢复WIFI出厂设置成功", "Load WIFI factory default success"},
    {strid::kWifiDefaultFail, "恢复WIFI出厂设置失败", "Load WIFI factory default failure"},
    {strid::kInputSourceLabel, "输入源", "Input source"},
    {strid::kMixerSourceLabel, "混音源", "Mixer source"},
    {strid::kModeLabel, "模式", "Mode"},
    {strid::kAmpDsp, "功放+DSP", "Amp+DSP"},
    {strid::kSignalInput, "信号输入", "Signal Input"},
    {strid::kVolume, "音量", "Volume"},
    {strid::kOutputsLocked, "输出已加密锁定", "The outputs are locked"},
    {strid::kOutputsLockedHint, "按\"加密\"按钮并输入密码解锁", "Press Encrypt and enter the password to unlock"},
};
// The rows must stay in strid order, inside the MainForm range and with both texts present, or the
// build fails here.
static_assert(strrows::Valid(kMainFormRows, strrange::MainForm), "main-form texts: sorted, in range, both languages");

}  // namespace

std::span<const StringEntry> stringtable::MainForm() { return kMainFormRows; }
