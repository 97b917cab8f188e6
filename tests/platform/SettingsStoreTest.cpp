/*
 * Exercises a settings store that maps backslash-separated key paths to .ini files in a folder
 * under XDG_CONFIG_HOME. The fixture points that variable at a fresh temp dir and restores it
 * afterwards. Every store object made during a test, including those in forked children and other
 * threads, therefore shares the same files. The tests cover values that outlive the object that
 * wrote them, odd names and values that round-trip unchanged, creating and deleting keys, refused
 * key paths, parsing, and the Update read-modify-write, which must not lose or double a claim
 * across processes or threads.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// A three-part key path shared by several tests; only its text as a name matters here.
const std::string kUsb = "Software\\Quorvantelmix-AV1.00_GB2312.exe\\USB";

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/settingsXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The test records whether the variable existed at all, so TearDown can unset it rather than
    // leave it set to an empty string.
    const char* old = getenv("XDG_CONFIG_HOME");
    if (old) oldXdg_ = old;
    hadXdg_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (hadXdg_) setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir_);
  }
  std::string dir_, oldXdg_;
  bool hadXdg_ = false;
};

TEST_F(SettingsStoreTest, RootComesFromXdgConfigHome) {
  EXPECT_EQ(SettingsStore::DefaultRoot(), dir_ + "/tarvex");
  SettingsStore s;
  // Backslashes become folder separators and .ini is appended, so Software\App\PC_File maps to
  // <root>/Software/App/PC_File.ini.
  EXPECT_EQ(s.KeyFile("Software\\App\\PC_File"), dir_ + "/tarvex/Software/App/PC_File.ini");
}

TEST_F(SettingsStoreTest, ValuesSurviveANewStoreObject) {
  {
    SettingsStore s;
    EXPECT_FALSE(s.KeyExists("Software\\App\\DspMcu"));
    EXPECT_TRUE(s.Set("Software\\App\\DspMcu", "Language", "Chinese"));
    EXPECT_TRUE(s.Set("Software\\App\\DspMcu", "Path", "/home/u/fw dir"));
  }
  SettingsStore again;
  EXPECT_TRUE(again.KeyExists("Software\\App\\DspMcu"));
  EXPECT_EQ(again.Get("Software\\App\\DspMcu", "Language"), "Chinese");
  EXPECT_EQ(again.Get("Software\\App\\DspMcu", "Path"), "/home/u/fw dir");
  EXPECT_FALSE(again.Get("Software\\App\\DspMcu", "Name").has_value());
  EXPECT_FALSE(again.Get("Software\\App\\Other", "Name").has_value());
}

TEST_F(SettingsStoreTest, AwkwardNamesAndValuesRoundTrip) {
  SettingsStore s;
  // Equals signs, brackets, comment characters, backslashes, line breaks, edge spaces, an embedded
  // NUL and non-ASCII text must all come back byte for byte. The file format therefore has to
  // escape them.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/dev/hidraw0", "0"},
      {"a=b", "c=d"},
      {"[section]", "x"},
      {";comment", "#v"},
      {"back\\slash", "line\nbreak\r"},
      {"  spaced ", " value "},
      {"empty", ""},
      {std::string("nul\0in", 6), std::string("v\0", 2)},
      {"中文", "路径"},
  };
  for (const auto& [n, v] : cases) ASSERT_TRUE(s.Set("K", n, v)) << n;
  auto all = SettingsStore().List("K");
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), cases.size());
  for (const auto& [n, v] : cases) EXPECT_EQ((*all)[n], v) << n;
}

TEST_F(SettingsStoreTest, RemoveAndDeleteKey) {
  SettingsStore s;
  ASSERT_TRUE(s.Set(kUsb, "p1", "0"));
  ASSERT_TRUE(s.Set(kUsb, "p2", "0"));
  EXPECT_TRUE(s.Remove(kUsb, "p1"));
  // Removing a name that is not there still reports success.
  EXPECT_TRUE(s.Remove(kUsb, "nothing"));
  EXPECT_EQ(s.List(kUsb)->size(), 1u);
  EXPECT_TRUE(s.DeleteKey(kUsb));
  EXPECT_FALSE(s.KeyExists(kUsb));
  // A deleted key lists as no value at all. CreateKey then gives a key that exists but is empty,
  // and on an existing key it keeps the values.
  EXPECT_FALSE(s.List(kUsb).has_value());
  EXPECT_TRUE(s.CreateKey(kUsb));
  EXPECT_TRUE(s.KeyExists(kUsb));
  EXPECT_TRUE(s.List(kUsb)->empty());
}

TEST_F(SettingsStoreTest, CreateKeyKeepsExistingValues) {
  SettingsStore s;
  ASSERT_TRUE(s.Set("K", "a", "1"));
  EXPECT_TRUE(s.CreateKey("K"));
  EXPECT_EQ(s.Get("K", "a"), "1");
}

TEST_F(SettingsStoreTest, InvalidKeyPathsAreRefused) {
  SettingsStore s;
  // The refused forms are: empty, an empty component (double backslash), "." or ".." components, a
  // forward slash, and a trailing backslash. KeyFile gives "" for each.
  for (const std::string& k : {std::string(""), std::string("a\\\\b"), std::string("..\\x"),
                               std::string("a\\."), std::string("a/b"), std::string("x\\")}) {
    EXPECT_EQ(s.KeyFile(k), "") << k;
    EXPECT_FALSE(s.Set(k, "n", "v")) << k;
    EXPECT_FALSE(s.Get(k, "n").has_value()) << k;
  }
}

TEST_F(SettingsStoreTest, UpdateSeesExistenceAndCanDeclineToWrite) {
  SettingsStore s;
  bool sawExisted = true;
  // Declining the write still counts as success, and the key file is never created; existed is
  // false for a key that has no file.
  EXPECT_TRUE(s.Update("K", [&](SettingsStore::Values&, bool existed) {
    sawExisted = existed;
    return false;
  }));
  EXPECT_FALSE(sawExisted);
  EXPECT_FALSE(s.KeyExists("K"));
}

TEST_F(SettingsStoreTest, ParseIgnoresJunkLines) {
  // The section header, the line with no '=', and the ';' line are skipped, and CR before LF is
  // dropped. The split happens at the first '=', so an empty name is kept, and b keeps "2=3":
  // three entries in all.
  const auto v = SettingsStore::Parse("[x]\r\nno equals\n;c=1\na=1\r\n=empty name\nb=2=3");
  EXPECT_EQ(v.size(), 3u);
  EXPECT_EQ(v.at("a"), "1");
  EXPECT_EQ(v.at(""), "empty name");
  EXPECT_EQ(v.at("b"), "2=3");
}

// Many processes each add their own claim in a read-modify-write: with the
// lock none is lost.
TEST_F(SettingsStoreTest, ConcurrentUpdatesFromProcessesLoseNothing) {
  // 6 processes × 15 updates give 90 distinct names. If two updates ever read the same snapshot,
  // one write would drop the other's name and the count would fall short.
  constexpr int kProcs = 6, kEach = 15;
  std::vector<pid_t> kids;
  for (int p = 0; p < kProcs; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      SettingsStore s;
      bool ok = true;
      for (int i = 0; i < kEach; ++i) {
        ok &= s.Update(kUsb, [&](SettingsStore::Values& v, bool) {
          v["dev" + std::to_string(p) + "_" + std::to_string(i)] = "0";
          return true;
        });
      }
      // _exit skips the atexit handlers and static destructors the child inherited with the test
      // framework's state.
      _exit(ok ? 0 : 1);
    }
    kids.push_back(pid);
  }
  for (pid_t k : kids) {
    int status = 0;
    waitpid(k, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(SettingsStore().List(kUsb)->size(), static_cast<size_t>(kProcs * kEach));
}

// A claim taken in one transaction is seen by the next one, across threads
// with their own store objects: exactly one claimer wins each device.
TEST_F(SettingsStoreTest, ClaimTransactionsAreExclusiveAcrossThreads) {
  constexpr int kThreads = 8;
  std::atomic<int> winners{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Each thread has its own store object, so exclusion cannot come from state shared inside
      // one object.
      SettingsStore s;
      bool won = false;
      s.Update(kUsb, [&](SettingsStore::Values& v, bool) {
        // Returning false when the name is present leaves the file untouched; only the first
        // thread to get inside sees it absent.
        if (v.count("/dev/hidraw3")) return false;
        v["/dev/hidraw3"] = "0";
        won = true;
        return true;
      });
      if (won) ++winners;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(winners.load(), 1);
}

TEST_F(SettingsStoreTest, NoTemporaryFilesAreLeftBehind) {
  SettingsStore s;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(s.Set("A\\B", "n", std::to_string(i)));
  int files = 0;
  // Any other file here, such as a leftover temporary, fails the name check and lifts the count
  // above 2.
  for (const auto& e : std::filesystem::directory_iterator(dir_ + "/tarvex/A")) {
    ++files;
    const std::string name = e.path().filename();
    EXPECT_TRUE(name == "B.ini" || name == "B.ini.lock") << name;
  }
  EXPECT_EQ(files, 2);
}

}  // namespace
