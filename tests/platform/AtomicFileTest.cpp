/*
 * Tests AtomicFile's Write and Read: whole-content round trips, the file modes of new and replaced
 * files, and that a failed write leaves the old file with no temporary beside it. They also cover
 * the size limit and the ReadStatus reasons Read reports. Each test works in its own mkdtemp
 * folder, which TearDown deletes. FileCount counts that folder's entries, so a leftover temporary
 * shows as more than one.
 */
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array, not a
    // literal.
    char tmpl[] = "/tmp/atomicXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  int FileCount() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) (void)e, ++n;
    return n;
  }
  std::string dir_;
};

TEST_F(AtomicFileTest, WritesAndReadsWholeFile) {
  const std::string path = dir_ + "/a.bin";
  std::vector<uint8_t> bytes(100000);
  // i * 31 wraps modulo 256, so the bytes vary across the file; for example i = 9 gives 279,
  // stored as 23.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31);
  ASSERT_TRUE(AtomicFile::Write(path, bytes));
  auto back = AtomicFile::Read(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, bytes);
  EXPECT_EQ(FileCount(), 1);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(AtomicFileTest, ReadRefusesMissingDirectoriesAndOversizedFiles) {
  EXPECT_FALSE(AtomicFile::Read(dir_ + "/missing").has_value());
  EXPECT_FALSE(AtomicFile::Read(dir_).has_value());
  ASSERT_TRUE(AtomicFile::Write(dir_ + "/big", std::string(2000, 'x')));
  // The limit is inclusive: a 2000-byte file fails at 1999 and is read at 2000.
  EXPECT_FALSE(AtomicFile::Read(dir_ + "/big", 1999).has_value());
  EXPECT_TRUE(AtomicFile::Read(dir_ + "/big", 2000).has_value());
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile) {
  const std::string path = dir_ + "/keep.bin";
  ASSERT_TRUE(AtomicFile::Write(path, std::string("old contents")));
  // A file-size limit makes the write fail part-way, like a full disk.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // When a write passes RLIMIT_FSIZE, the process gets SIGXFSZ, which kills it by default.
  // Ignoring the signal makes the write fail with an error instead.
  auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = AtomicFile::Write(path, std::string(5000, 'n'));
  // The limit and the handler are restored before any check, so the Read below and later tests
  // write without the limit.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  auto back = AtomicFile::Read(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(std::string(back->begin(), back->end()), "old contents");
  EXPECT_EQ(FileCount(), 1);  // no temporary file left behind
}

TEST_F(AtomicFileTest, WriteIntoMissingFolderFails) {
  EXPECT_FALSE(AtomicFile::Write(dir_ + "/no/such/folder/x", std::string("x")));
  // An empty path must fail as well.
  EXPECT_FALSE(AtomicFile::Write("", std::string("x")));
}

TEST_F(AtomicFileTest, ReplacedFileKeepsItsMode) {
  const std::string path = dir_ + "/m";
  ASSERT_TRUE(AtomicFile::Write(path, std::string("a"), 0600));
  // The mode is changed between the writes. The second Write passes no mode, so keeping 0640 shows
  // it copies the existing file's mode.
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(AtomicFile::Write(path, std::string("b")));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A new file is made as any program makes one: the mode asked for, less the
// umask. A replaced file keeps its own mode whatever the umask.
TEST_F(AtomicFileTest, NewFileFollowsTheUmask) {
  struct Case {
    mode_t umask;
    unsigned requested;
    unsigned expected;
  };
  const Case cases[] = {
      {022, 0666, 0644}, {077, 0666, 0600}, {027, 0666, 0640},
      {002, 0666, 0664}, {0, 0666, 0666},   {077, 0600, 0600},
  };
  // umask returns the previous mask, which is restored after the loop.
  const mode_t old = ::umask(022);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << ", asked " << c.requested);
    ::umask(c.umask);
    // Worked case: 0666 with umask 027 clears the group write bit and all other bits, giving 0640.
    EXPECT_EQ(AtomicFile::ModeForNewFile(c.requested), c.expected);
    const std::string path = dir_ + "/new" + std::to_string(n++);
    // Rows asking 0666 use the overload without a mode, which shows that 0666 is what it asks for.
    ASSERT_TRUE(c.requested == 0666 ? AtomicFile::Write(path, std::string("x"))
                                    : AtomicFile::Write(path, std::string("x"), c.requested));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Masking with 07777 also checks that no setuid, setgid or sticky bit is set.
    EXPECT_EQ(st.st_mode & 07777, c.expected);
    // Replaced under the strictest umask, it keeps what it had.
    ::umask(077);
    ASSERT_TRUE(AtomicFile::Write(path, std::string("y")));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
  }
  ::umask(old);
}

TEST_F(AtomicFileTest, ReadSaysWhyAndNeverWaitsOnAFifo) {
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0644), 0);  // no writer: an open for reading would wait
  ASSERT_TRUE(AtomicFile::Write(dir_ + "/ok", std::string("12345")));
  using S = AtomicFile::ReadStatus;
  const struct {
    std::string path;
    size_t limit;
    S status;
  } cases[] = {{dir_ + "/ok", 5, S::kOk},          {dir_ + "/ok", 4, S::kTooLarge},
               {dir_ + "/missing", 5, S::kMissing}, {dir_ + "/ok/below", 5, S::kMissing},
               {dir_, 5, S::kNotRegular},          {dir_ + "/fifo", 5, S::kNotRegular},
               {"/dev/null", 5, S::kNotRegular}};
  for (const auto& c : cases) {
    // status starts as kOk, so a Read that failed without setting it would break the non-Ok rows.
    S status = S::kOk;
    const auto bytes = AtomicFile::Read(c.path, c.limit, &status);
    EXPECT_EQ(status, c.status) << c.path;
    EXPECT_EQ(bytes.has_value(), c.status == S::kOk) << c.path;
  }
}

}  // namespace
