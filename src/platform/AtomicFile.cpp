#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

unsigned AtomicFile::ModeForNewFile(unsigned requested) {
  // umask() can only be read by setting it, which would race with every
  // thread creating a file meanwhile; the kernel reports it here.
  mode_t mask = 022;
  bool found = false;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned value = 0;
    while (std::fgets(line, sizeof line, status)) {
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        found = true;
        break;
      }
    }
    std::fclose(status);
  }
  if (!found) {
    // Kernels before 4.7: read it the old way, once.
    static const mode_t once = [] {
      const mode_t m = ::umask(022);
      ::umask(m);
      return m;
    }();
    mask = once;
  }
  return requested & ~static_cast<unsigned>(mask) & 07777u;
}

std::optional<std::vector<uint8_t>> AtomicFile::Read(const std::string& path, size_t maxBytes,
                                                     ReadStatus* status) {
  ReadStatus ignored;
  ReadStatus& why = status ? *status : ignored;
  const auto fail = [&](ReadStatus s) {
    why = s;
    return std::nullopt;
  };
  // Looked at before it is opened: opening some devices already does
  // something, and opening a FIFO for reading waits for a writer.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return fail(errno == ENOENT || errno == ENOTDIR ? ReadStatus::kMissing : ReadStatus::kUnreadable);
  if (!S_ISREG(st.st_mode)) return fail(ReadStatus::kNotRegular);
  // The path may have been swapped since; the open cannot block and the
  // check is repeated on what was opened.
  Fd f;
  f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (f.fd < 0) return fail(errno == ENOENT ? ReadStatus::kMissing : ReadStatus::kUnreadable);
  if (::fstat(f.fd, &st) != 0) return fail(ReadStatus::kUnreadable);
  if (!S_ISREG(st.st_mode)) return fail(ReadStatus::kNotRegular);
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return fail(ReadStatus::kTooLarge);
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[16384];
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ReadStatus::kUnreadable);
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) return fail(ReadStatus::kTooLarge);
    bytes.insert(bytes.end(), buf, buf + n);
  }
  why = ReadStatus::kOk;
  return bytes;
}

bool AtomicFile::Write(const std::string& path, const uint8_t* data, size_t size,
                       unsigned newFileMode) {
  if (path.empty() || (size > 0 && data == nullptr)) return false;
  std::string tmp = path + ".XXXXXX";
  Fd f;
  f.fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (f.fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < size) {
    const ssize_t n = ::write(f.fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  // mkostemp creates the file 0600: keep the mode of the file it replaces,
  // or give a new file the one asked for, less the umask.
  if (ok) {
    struct stat st {};
    const mode_t m = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : ModeForNewFile(newFileMode);
    ::fchmod(f.fd, m);
  }
  if (ok && ::fsync(f.fd) != 0) ok = false;
  const int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable; failure here does not undo the save.
  Fd dir;
  dir.fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir.fd >= 0) ::fsync(dir.fd);
  return true;
}
