// The runtime folder made when the session gave none: private, reused when
// it is ours, never one that someone else could have placed.
#include "platform/RuntimeDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

class RuntimeDirTest : public ::testing::Test {
 protected:
  // TMPDIR points at a fresh folder and XDG_RUNTIME_DIR is removed, so EnsureFallback builds under
  // m_tmp. The original values are kept for TearDown to restore.
  void SetUp() override {
    char pattern[] = "/tmp/tarvex-rundir-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_tmp = pattern;
    if (const char* v = std::getenv("XDG_RUNTIME_DIR")) m_oldRuntime = v;
    if (const char* v = std::getenv("TMPDIR")) m_oldTmp = v;
    setenv("TMPDIR", m_tmp.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
  }
  void TearDown() override {
    if (m_oldRuntime) setenv("XDG_RUNTIME_DIR", m_oldRuntime->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    if (m_oldTmp) setenv("TMPDIR", m_oldTmp->c_str(), 1);
    else unsetenv("TMPDIR");
    std::error_code ignored;
    fs::remove_all(m_tmp, ignored);
  }
  // The folder's name ends with the effective user id.
  std::string Expected() const { return m_tmp + "/tarvex-runtime-" + std::to_string(geteuid()); }
  static std::string Runtime() {
    const char* v = std::getenv("XDG_RUNTIME_DIR");
    return v ? v : "";
  }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    // lstat reports a link's own mode rather than its target's. 0xFFFF lies above any 07777 mode,
    // so it marks a path that could not be read.
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
  }

  std::string m_tmp;
  std::optional<std::string> m_oldRuntime, m_oldTmp;
};

TEST_F(RuntimeDirTest, WithoutOneAPrivateFolderIsMadeAndNamed) {
  EXPECT_EQ(RuntimeDir::EnsureFallback(), Expected());
  EXPECT_EQ(Runtime(), Expected());
  EXPECT_TRUE(fs::is_directory(Expected()));
  EXPECT_EQ(Mode(Expected()), 0700u);
  // The next start reuses it; one opened up is closed again.
  ASSERT_EQ(chmod(Expected().c_str(), 0755), 0);
  // EnsureFallback set the variable to the folder, and a set variable is left alone (see the last
  // test). Unsetting it makes the second call repeat the search.
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(RuntimeDir::EnsureFallback(), Expected());
  EXPECT_EQ(Mode(Expected()), 0700u);
}

TEST_F(RuntimeDirTest, ANameTakenByAFileOrALinkGetsAFolderOfItsOwn) {
  const fs::path elsewhere = fs::path(m_tmp) / "elsewhere";
  fs::create_directory(elsewhere);
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "a file" : "a link to a folder");
    std::error_code ignored;
    // This removes what the previous kind left at the expected name.
    fs::remove_all(Expected(), ignored);
    if (kind == 0) std::ofstream(Expected()) << "x";
    else fs::create_directory_symlink(elsewhere, Expected());
    unsetenv("XDG_RUNTIME_DIR");
    const std::string dir = RuntimeDir::EnsureFallback();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir, Expected());
    // The replacement folder's name starts with the expected name followed by "-".
    EXPECT_EQ(dir.rfind(Expected() + "-", 0), 0u) << dir;
    EXPECT_EQ(Runtime(), dir);
    EXPECT_EQ(Mode(dir), 0700u);
    // symlink_status does not follow links, so a link to a folder fails this check.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir)));
  }
}

TEST_F(RuntimeDirTest, OneTheSessionGaveIsLeftAlone) {
  setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
  // When the session gave a folder, the answer is empty and no folder of its own is made.
  EXPECT_EQ(RuntimeDir::EnsureFallback(), "");
  EXPECT_EQ(Runtime(), "/run/user/4242");
  EXPECT_FALSE(fs::exists(Expected()));
}

}  // namespace
