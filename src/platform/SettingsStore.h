// The per-user settings store: the program's stand-in for the registry keys
// of the current user. Each key path ("Software\\App\\USB") is one INI file
// under $XDG_CONFIG_HOME/tarvex (falling back to ~/.config/tarvex), with one
// "name=value" line per string value. Files are replaced atomically, and
// every access holds an flock on the key's lock file, so several running
// copies of the program see each other's changes whole and can make
// read-modify-write changes (the USB device claims) without losing any.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

class SettingsStore {
 public:
  using Values = std::map<std::string, std::string>;

  // What reading a key found. A key whose file exists but cannot be read
  // whole (a folder or FIFO in its place, past kMaxKeyFileSize, no read
  // permission) is neither missing nor empty: its values are unknown, so no
  // update may write over it.
  enum class KeyRead { kFound, kMissing, kUnreadable };
  static constexpr size_t kMaxKeyFileSize = 4u << 20;  // far above any real settings file

  // The store rooted in the default folder (see DefaultRoot).
  SettingsStore();
  // The store rooted in `root`; the folder is created on the first write.
  explicit SettingsStore(std::string root);

  // $XDG_CONFIG_HOME/tarvex when the variable holds an absolute path, else
  // $HOME/.config/tarvex.
  static std::string DefaultRoot();

  const std::string& Root() const { return root_; }

  // A key exists once it was created or a value was set in it.
  bool KeyExists(const std::string& keyPath) const;
  // Creates the key, empty, when it is missing; true when it exists after.
  bool CreateKey(const std::string& keyPath);
  // Removes the key with all its values and the keys below it; true when it
  // does not exist after.
  bool DeleteKey(const std::string& keyPath);

  // The value, or nothing when the key or the value is missing.
  std::optional<std::string> Get(const std::string& keyPath, const std::string& name) const;
  // Sets one value, creating the key; false when it could not be written.
  bool Set(const std::string& keyPath, const std::string& name, const std::string& value);
  // Removes one value; true when it does not exist after.
  bool Remove(const std::string& keyPath, const std::string& name);
  // Every value of the key, or nothing when the key is missing or
  // unreadable.
  std::optional<Values> List(const std::string& keyPath) const;
  // Every value of the key into `values` (emptied first), saying whether the
  // key was found, is missing (an invalid key path too) or is unreadable.
  KeyRead Read(const std::string& keyPath, Values& values) const;

  // One locked read-modify-write of a key: while an exclusive lock is held
  // against every other store object and process, the key's values are read
  // (empty and existed = false when the key is missing) and handed to fn;
  // when fn returns true the values are written back (creating the key).
  // Returns false when the key path is invalid, the lock cannot be taken,
  // the key exists but is unreadable (fn is not called and nothing is
  // written) or the write fails; true otherwise (also when fn chose not to
  // write).
  bool Update(const std::string& keyPath,
              const std::function<bool(Values& values, bool existed)>& fn);

  // The file that holds a key, or empty when the key path is not valid
  // (empty, or a component that is empty, "." or "..", or holds '/' or NUL).
  std::string KeyFile(const std::string& keyPath) const;

  // The INI text of a set of values and back; exposed for tests and fuzzing.
  static std::string Format(const std::string& keyPath, const Values& values);
  static Values Parse(const std::string& text);

 private:
  std::string root_;
};
