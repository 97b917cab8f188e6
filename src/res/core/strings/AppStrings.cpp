// Texts of the application frame, its dialogs and messages.
#include "res/core/StringTable.h"

#include "app/core/AppTextIds.h"

namespace {

using namespace textid;

constexpr StringEntry kRows[] = {
    {kReadMusicFileError, "读音乐文件错误!", "Read MusicFile  Error"},
};
static_assert(strrows::Valid(kRows, strrange::App), "App texts: sorted, in range, both languages");

}  // namespace

std::span<const StringEntry> stringtable::App() { return kRows; }
