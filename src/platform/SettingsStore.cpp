/*
 * Keeps settings as one INI file per backslash-separated key path below a root folder, each
 * guarded by a sibling ".lock" file. Reads take a shared flock and parse the whole file; every
 * change goes through Update, which takes an exclusive flock, reads the current values, lets a
 * callback change them and writes the formatted text back through AtomicFile. Escape and Unescape,
 * like Format and Parse, are the two directions of one text form, so a change to one side must be
 * matched on the other.
 */
#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/AtomicFile.h"

namespace {

constexpr const char* kExt = ".ini";

// Splits on backslashes: "Software\\App" gives {"Software", "App"}. A leading, trailing or doubled
// backslash makes an empty part, and any bad part empties the whole result, which callers take as
// an invalid key path.
std::vector<std::string> SplitKeyPath(const std::string& keyPath) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : keyPath) {
    if (c == '\\') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  for (const std::string& p : parts) {
    if (p.empty() || p == "." || p == ".." || p.find('/') != std::string::npos ||
        p.find('\0') != std::string::npos)
      return {};
  }
  return parts;
}

bool MakeFolders(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Success is judged by the folder existing afterwards, so a folder another process created
  // meanwhile still counts.
  return std::filesystem::is_directory(dir, ec);
}

// An flock held for the life of the object; released by closing the file.
class KeyLock {
 public:
  // With create set, the lock file's folder is made first, which is how a key's folders come into
  // being on its first write; when that fails the lock is simply not held.
  KeyLock(const std::string& lockPath, bool exclusive, bool create) {
    if (create) {
      const size_t slash = lockPath.rfind('/');
      if (slash != std::string::npos && !MakeFolders(lockPath.substr(0, slash))) return;
    }
    // Never waits in the open itself, whatever sits at the path.
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (create ? O_CREAT : 0),
                 0600);
    if (fd_ < 0) return;
    // flock waits until the lock is granted; a signal restarts the wait, any other error leaves
    // the lock not held.
    while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~KeyLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  KeyLock(const KeyLock&) = delete;
  KeyLock& operator=(const KeyLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

std::string Escape(const std::string& s, bool isName) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    switch (c) {
      // Escaping the backslash itself and the line breaks keeps every entry on one line and lets
      // Unescape undo each escape unambiguously.
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      // Only names need '=' escaped, since Parse splits a line at its first unescaped '=' and a
      // value comes after that split. Example: the name "a=b" is written as "a\\=b".
      case '=':
        if (isName) out += "\\=";
        else out += c;
        break;
      case '[':
      case ';':
      case '#':
        // Only a line's first character would make it a section or comment.
        if (isName && i == 0) out += '\\';
        out += c;
        break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash that is the last character is kept as it is.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char n = s[++i];
    switch (n) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '0': out += '\0'; break;
      // Any other escaped character stands for itself, which undoes "\\\\", "\\=" and the escaped
      // leading '[', ';' and '#'.
      default: out += n;
    }
  }
  return out;
}

// Reads a key file into values, telling a missing file from one that is
// there but cannot be read whole.
SettingsStore::KeyRead ReadKeyFile(const std::string& file, SettingsStore::Values& values) {
  values.clear();
  AtomicFile::ReadStatus why = AtomicFile::ReadStatus::kOk;
  // The size bound makes an oversized file come back as unreadable rather than as values.
  auto bytes = AtomicFile::Read(file, SettingsStore::kMaxKeyFileSize, &why);
  if (!bytes)
    return why == AtomicFile::ReadStatus::kMissing ? SettingsStore::KeyRead::kMissing
                                                   : SettingsStore::KeyRead::kUnreadable;
  values = SettingsStore::Parse(std::string(bytes->begin(), bytes->end()));
  return SettingsStore::KeyRead::kFound;
}

}  // namespace

SettingsStore::SettingsStore() : SettingsStore(DefaultRoot()) {}

SettingsStore::SettingsStore(std::string root) : root_(std::move(root)) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string SettingsStore::DefaultRoot() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/tarvex";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/tarvex";
  // With neither variable holding an absolute path the root is relative to the working folder.
  return ".config/tarvex";
}

std::string SettingsStore::KeyFile(const std::string& keyPath) const {
  const std::vector<std::string> parts = SplitKeyPath(keyPath);
  if (parts.empty()) return {};
  std::string path = root_;
  for (const std::string& p : parts) path += "/" + p;
  // Example: root "/r" and key path "Software\\App" give "/r/Software/App.ini"; the keys below it
  // live in the folder "/r/Software/App".
  return path + kExt;
}

bool SettingsStore::KeyExists(const std::string& keyPath) const {
  const std::string file = KeyFile(keyPath);
  if (file.empty()) return false;
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SettingsStore::CreateKey(const std::string& keyPath) {
  // The callback asks for a write only when the key is missing, so an existing key is left
  // untouched and the call still reports true.
  return Update(keyPath, [](Values&, bool existed) { return !existed; });
}

bool SettingsStore::DeleteKey(const std::string& keyPath) {
  const std::string file = KeyFile(keyPath);
  if (file.empty()) return false;
  KeyLock lock(file + ".lock", true, false);
  // Without a lock file nobody ever wrote the key through a store.
  std::error_code ec;
  std::filesystem::remove(file, ec);
  // Cutting the extension gives the folder that holds the subkeys, which is removed as well.
  const std::string subkeys = file.substr(0, file.size() - std::string(kExt).size());
  std::filesystem::remove_all(subkeys, ec);
  return !KeyExists(keyPath);
}

std::optional<std::string> SettingsStore::Get(const std::string& keyPath,
                                              const std::string& name) const {
  auto values = List(keyPath);
  if (!values) return std::nullopt;
  auto it = values->find(name);
  if (it == values->end()) return std::nullopt;
  return it->second;
}

bool SettingsStore::Set(const std::string& keyPath, const std::string& name,
                        const std::string& value) {
  return Update(keyPath, [&](Values& v, bool) {
    v[name] = value;
    return true;
  });
}

bool SettingsStore::Remove(const std::string& keyPath, const std::string& name) {
  // Nothing is written when the key or the name is missing, and Update then still returns true.
  return Update(keyPath, [&](Values& v, bool existed) { return existed && v.erase(name) > 0; });
}

std::optional<SettingsStore::Values> SettingsStore::List(const std::string& keyPath) const {
  Values values;
  if (Read(keyPath, values) != KeyRead::kFound) return std::nullopt;
  return values;
}

SettingsStore::KeyRead SettingsStore::Read(const std::string& keyPath, Values& values) const {
  values.clear();
  const std::string file = KeyFile(keyPath);
  if (file.empty()) return KeyRead::kMissing;
  // Writers replace the file by rename, so a reader sees the old or the new
  // file whole; the shared lock only orders it after a running update.
  KeyLock lock(file + ".lock", false, false);
  // The read goes on even when the lock file is missing and the lock is therefore not held.
  return ReadKeyFile(file, values);
}

bool SettingsStore::Update(const std::string& keyPath,
                           const std::function<bool(Values&, bool)>& fn) {
  const std::string file = KeyFile(keyPath);
  if (file.empty() || !fn) return false;
  // The exclusive lock spans the read and the write, so two updaters cannot both read the old
  // values and lose one of their changes.
  KeyLock lock(file + ".lock", true, true);
  if (!lock.Held()) return false;
  Values values;
  const KeyRead found = ReadKeyFile(file, values);
  // Writing now would replace values nobody could read with fn's few.
  if (found == KeyRead::kUnreadable) return false;
  // Returning true without writing lets a callback decline a change and still report success.
  if (!fn(values, found == KeyRead::kFound)) return true;
  return AtomicFile::Write(file, Format(keyPath, values), 0600);
}

std::string SettingsStore::Format(const std::string& keyPath, const Values& values) {
  // Parse skips this header line; the file's own path already says which key it holds.
  std::string text = "[" + Escape(keyPath, false) + "]\n";
  for (const auto& [name, value] : values)
    text += Escape(name, true) + "=" + Escape(value, false) + "\n";
  return text;
}

SettingsStore::Values SettingsStore::Parse(const std::string& text) {
  Values values;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines, section headers and comment lines are skipped; Escape prefixes names that start
    // with these characters so they survive.
    if (line.empty() || line[0] == '[' || line[0] == ';' || line[0] == '#') continue;
    // The name ends at the first '=' that is not escaped.
    size_t eq = std::string::npos;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\') {
        // Skipping the escaped character keeps an escaped '=' inside the name: "a\\=b=c" gives
        // name "a=b" and value "c".
        ++i;
      } else if (line[i] == '=') {
        eq = i;
        break;
      }
    }
    if (eq == std::string::npos) continue;
    // A repeated name takes the value of its last line; lines without '=' were dropped above.
    values[Unescape(line.substr(0, eq))] = Unescape(line.substr(eq + 1));
  }
  return values;
}
