// Texts the application core hands to the GUI: ids of the App range of
// res/core/StringTable.h, looked up when the GUI shows them. The core names
// the ids from 8000 up to 8099; the GUI's own App ids start above.
#pragma once

#include "model/TextIds.h"

namespace textid {
enum : int {
  kReadMusicFileError = 8000,  // a preset file that does not parse
};
}  // namespace textid
