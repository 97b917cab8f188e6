// Texts of the view's operations: PC file commands, output lock, source
// selectors, strip relays and channel copy.
#include "res/core/StringTable.h"

#include "logic/ViewOpsTextIds.h"

namespace {

using namespace textid;

// kReplaceExistingFile has the same words as the presets table's kMsgBoxReplaceFile under a
// different id, and its %1 takes the file name in both languages. The six-digit length in
// kLockPasswordFormat is only message text, so a change to the accepted password length must be
// made in that text as well.
constexpr StringEntry kViewOpsRows[] = {
    {kSavePresetFileError, "保存场景文件错误!", "Save presets file error!"},
    {kReadPresetFileError, "读场景文件错误!", "Read presets file  error!"},
    {kSaveAllPresetsFileError, "保存整机场景文件错误!", "Save all presets file error!"},
    {kReadAllPresetsFileError, "读整机场景文件错误!", "Read all presets file error!"},
    {kSaveOutputMapError, "保存输出配置错误!", "Save output map error!"},
    {kReadOutputMapError, "读输出配置错误!", "Read output map error!"},
    {kLockPasswordMismatch, "输入密码与加密文件密码不匹配!",
     "Password and enter the password to encrypt the file does not match!"},
    {kLockPasswordFormat, "输入密码格式不正确,请输入6位数密码!",
     "The password length is incorrect, Please enter a 6-digit password!"},
    {kReplaceExistingFile, "%1 已存在。\n要替换它吗?", "%1 already exists.\nDo you want to replace it?"},
};
static_assert(strrows::Valid(kViewOpsRows, strrange::ViewOps), "view-operation texts: sorted, in range, both languages");

}  // namespace

std::span<const StringEntry> stringtable::ViewOps() { return kViewOpsRows; }
