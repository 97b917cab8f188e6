// Every kind of file the program reads, and the settings store, given
// something at the path that is not a readable regular file: each read is
// refused at once with a clear error, nothing blocks, and neither the file
// nor the image changes.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logic/JsonPresetFile.h"
#include "logic/PcFileSerializer.h"
#include "model/DeviceImage.h"
#include "platform/SettingsStore.h"

namespace {

enum class Thing { kFifo, kFolder, kTooLarge, kNoReadPermission };

const char* Name(Thing t) {
  switch (t) {
    case Thing::kFifo: return "FIFO";
    case Thing::kFolder: return "folder";
    case Thing::kTooLarge: return "file past the size limit";
    case Thing::kNoReadPermission: return "file without read permission";
  }
  return "";
}

// What a child process reports back.
enum Outcome : int { kRefused = 0, kAccepted = 1, kImageChanged = 2, kNoOtherUser = 3 };

constexpr uid_t kNobody = 65534;
constexpr const char* kKey = "Software\\Tarvex\\Files";

// Runs `op` (true: the read was refused with the kind's clear error) in a
// child process, so that a read that blocks is ended by an alarm instead of
// hanging the suite, and, for root, as another user so that file
// permissions count. Returns the child's Outcome, or minus the signal that
// ended it.
int RunInChild(bool asOtherUser, const std::function<bool()>& op) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(10);
    if (asOtherUser && ::geteuid() == 0) {
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(kNoOtherUser);
    }
    const DeviceImageState before = g_DeviceImage;
    const bool refused = op();
    if (std::memcmp(&before, &g_DeviceImage, sizeof before) != 0) ::_exit(kImageChanged);
    ::_exit(refused ? kRefused : kAccepted);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1000;
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WEXITSTATUS(status);
}

// What identifies the thing at a path, and its bytes when it is a file.
struct Fingerprint {
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  off_t size = 0;
  timespec mtime{};
  std::string head;  // first bytes of a regular file
  bool operator==(const Fingerprint& o) const {
    return dev == o.dev && ino == o.ino && mode == o.mode && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec && head == o.head;
  }
};

std::optional<Fingerprint> Take(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  Fingerprint f{st.st_dev, st.st_ino, st.st_mode, st.st_size, st.st_mtim, {}};
  if (S_ISREG(st.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    char buf[4096];
    in.read(buf, sizeof buf);
    f.head.assign(buf, static_cast<size_t>(in.gcount()));
  }
  return f;
}

struct Kind {
  const char* name;
  size_t limit;  // the largest file the reader takes
  // Refused with the kind's clear error.
  std::function<bool(const std::string& root, const std::string& path)> refused;
};

std::vector<Kind> Kinds() {
  auto pcFile = [](PcFileKind kind) {
    return [kind](const std::string&, const std::string& path) {
      return !PcFileSerializer().LoadFile(kind, path);
    };
  };
  return {
      {"preset file", PcFileSerializer::kMaxFileSize, pcFile(PcFileKind::Preset)},
      {"all-presets file", PcFileSerializer::kMaxFileSize, pcFile(PcFileKind::AllPresets)},
      {"output-map file", PcFileSerializer::kMaxFileSize, pcFile(PcFileKind::OutputMap)},
      {"mode file", PcFileSerializer::kMaxFileSize, pcFile(PcFileKind::Mode)},
      {"JSON preset file", JsonPresetFile::kMaxFileSize,
       [](const std::string&, const std::string& path) {
         return JsonPresetFile().Read(path) == JsonPresetFile::ReadResult::CannotOpen;
       }},
      // The key is unknown, neither missing nor empty: a value cannot be
      // set (that would write over its other values) and none is listed.
      {"settings key", SettingsStore::kMaxKeyFileSize,
       [](const std::string& root, const std::string&) {
         SettingsStore store(root);
         SettingsStore::Values values;
         bool called = false;
         const bool refused =
             store.Read(kKey, values) == SettingsStore::KeyRead::kUnreadable && !store.List(kKey) &&
             !store.Set(kKey, "name", "value") &&
             !store.Update(kKey, [&](SettingsStore::Values&, bool) { return called = true; });
         return refused && !called;
       }},
  };
}

class UnreadableFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::TempDir() + "/unreadable-" + std::to_string(::getpid());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    // Open to the other user the permission case runs as.
    ::chmod(root_.c_str(), 0777);
    for (int i = 0; i < image::kPresetSize; ++i) g_WorkingPreset[i] = static_cast<uint8_t>(i * 7);
    g_SystemBlock6[0] = 9;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Puts `thing` at `path`; false when it could not be made.
  static bool Make(Thing thing, const std::string& path, size_t limit) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    switch (thing) {
      case Thing::kFifo: return ::mkfifo(path.c_str(), 0666) == 0;
      case Thing::kFolder: return ::mkdir(path.c_str(), 0777) == 0;
      case Thing::kTooLarge: {
        // Sparse: one byte past the limit costs no disk.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool ok = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(limit) + 1) == 0;
        if (fd >= 0) ::close(fd);
        return ok;
      }
      case Thing::kNoReadPermission: {
        std::ofstream(path) << "[Software\\Tarvex\\Files]\nkept=1\n";
        return ::chmod(path.c_str(), ::geteuid() == 0 ? 0600 : 0000) == 0;
      }
    }
    return false;
  }

  std::string root_;
};

TEST_F(UnreadableFilesTest, EveryReaderRefusesAtOnceAndChangesNothing) {
  const Thing things[] = {Thing::kFifo, Thing::kFolder, Thing::kTooLarge, Thing::kNoReadPermission};
  int runs = 0;
  bool noOtherUser = false;
  for (const Kind& kind : Kinds()) {
    for (Thing thing : things) {
      SCOPED_TRACE(std::string(kind.name) + ", " + Name(thing));
      const std::string root = root_ + "/" + std::to_string(runs++);
      const std::string path = std::string(kind.name) == "settings key"
                                   ? SettingsStore(root).KeyFile(kKey)
                                   : root + "/file";
      ASSERT_TRUE(Make(thing, path, kind.limit));
      // Every folder on the way open to the other user, so that only the
      // file itself stands in its way.
      for (auto dir = std::filesystem::path(path).parent_path(); dir.string().size() >= root.size();
           dir = dir.parent_path())
        ::chmod(dir.c_str(), 0777);
      const auto before = Take(path);
      ASSERT_TRUE(before);

      const int outcome = RunInChild(thing == Thing::kNoReadPermission,
                                     [&] { return kind.refused(root, path); });
      if (outcome == kNoOtherUser) {
        noOtherUser = true;
        continue;
      }
      EXPECT_NE(outcome, -SIGALRM) << "the read blocked";
      EXPECT_EQ(outcome, kRefused);
      EXPECT_EQ(Take(path), before) << "the thing at the path changed";
    }
  }
  if (noOtherUser) GTEST_SKIP() << "running as root without a way to become another user: "
                                   "the permission cases were not run";
}

}  // namespace
