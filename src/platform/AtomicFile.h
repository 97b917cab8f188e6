// Whole-file reads and all-or-nothing writes. A saved tuning or a setting is
// either the old file or the complete new one, never a half-written mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AtomicFile {
 public:
  // Why a read gave nothing.
  enum class ReadStatus {
    kOk,
    kMissing,     // no such file (or a folder on the way is missing)
    kNotRegular,  // a folder, FIFO, socket or device: never opened for reading
    kTooLarge,    // larger than the limit
    kUnreadable,  // exists but cannot be opened or read (permission, I/O error)
  };

  // The whole file, or nothing when it cannot be opened or read, or when it
  // is larger than maxBytes (so a huge file is refused before it is read).
  // Only a regular file is read: the file is opened without blocking and
  // checked before the first read, so a FIFO or a device never holds up the
  // caller. `status`, when given, tells why nothing came back.
  static std::optional<std::vector<uint8_t>> Read(const std::string& path,
                                                  size_t maxBytes = 64u << 20,
                                                  ReadStatus* status = nullptr);

  // Writes the bytes to a temporary file in the same folder, flushes it to
  // disk and renames it over the target. On any failure the temporary file is
  // removed, the target keeps its old contents and false is returned. A file
  // that did not exist gets newFileMode less the process's umask, as any
  // program's new file does; a replaced one keeps its mode.
  static bool Write(const std::string& path, const uint8_t* data, size_t size,
                    unsigned newFileMode = 0666);
  static bool Write(const std::string& path, const std::vector<uint8_t>& bytes,
                    unsigned newFileMode = 0666) {
    return Write(path, bytes.data(), bytes.size(), newFileMode);
  }
  static bool Write(const std::string& path, const std::string& text,
                    unsigned newFileMode = 0666) {
    return Write(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), newFileMode);
  }

  // The mode a new file created with `requested` gets: requested less the
  // umask. Read without changing the umask, so other threads creating files
  // meanwhile are not affected. For writers that make their file under a
  // private temporary name first.
  static unsigned ModeForNewFile(unsigned requested = 0666);
};
