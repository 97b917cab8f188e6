#include "platform/RuntimeDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// A folder this user alone may enter: ours, no link, nobody else's bits.
bool Private(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  return (st.st_mode & 077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

}  // namespace

std::string RuntimeDir::EnsureFallback() {
  const char* set = std::getenv("XDG_RUNTIME_DIR");
  if (set && *set) return {};
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/tarvex-runtime-" + std::to_string(static_cast<unsigned long>(::geteuid()));
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  if (!Private(dir)) {
    // Someone else's, or not a folder: a name nobody can have taken.
    std::string unique = dir + "-XXXXXX";
    if (::mkdtemp(unique.data()) == nullptr) return {};
    dir = unique;
  }
  if (::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1) != 0) return {};
  return dir;
}
