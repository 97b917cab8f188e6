// Texts of the preset, lock and message dialogs and the report.
#include "res/core/StringTable.h"

namespace {

// The message-box buttons and the replace question come first. The three grid-menu texts repeat
// the App table's machine-preset menu texts under their own ids, so each copy has to be edited
// separately.
constexpr StringEntry kRows[] = {
    {strid::kMsgBoxOk, "确定", "OK"},
    {strid::kMsgBoxCancel, "取消", "Cancel"},
    {strid::kMsgBoxYes, "是", "YES"},
    {strid::kMsgBoxNo, "否", "NO"},
    {strid::kMsgBoxQuit, "退出", "Quit"},
    {strid::kMsgBoxReplaceFile, "%1 已存在。\n要替换它吗?",
     "%1 already exists.\nDo you want to replace it?"},
    {strid::kGridMenuLoad, "加载 机器预置场景(&E)", "Load Machine Preset(&E)"},
    {strid::kGridMenuSaveAs, "另存为 机器预置场景(&I)", "Save As Machine Preset(&I)"},
    {strid::kGridMenuDelete, "删除 机器预置场景(&D)", "Delete Machine Preset(&D)"},
};
static_assert(strrows::Valid(kRows, strrange::Presets), "Presets texts: sorted, in range, both languages");

}  // namespace

std::span<const StringEntry> stringtable::Presets() { return kRows; }
