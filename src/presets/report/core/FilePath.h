// Joining a chosen file name to its folder, as the file dialogs hand them
// back: one "/" between them unless the folder already ends with one.
#pragma once

#include <string>

namespace filepath {

std::string Join(const std::string& folder, const std::string& name);

// True when `path` ends with `ext` (".xlsx"), letters compared without case.
bool HasExtension(const std::string& path, const std::string& ext);

}  // namespace filepath
