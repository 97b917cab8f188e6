// The view's PC file commands against files in a temporary folder, with
// scripted dialogs: what is written, what a load changes, queues and posts,
// and that a failed load or save changes nothing.
#include "logic/PcFileCommands.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>

#include "ViewOpsTestSupport.h"
#include "logic/PcFileSerializer.h"
#include "link/WindowMessages.h"
#include "model/GlobalObjects.h"
#include "model/MixSourceTable.h"
#include "model/SpeakerTypes.h"
#include "model/TextFields.h"
#include "platform/AtomicFile.h"

using namespace viewops;

namespace {

// Runs the view's PC file commands for presets, all-presets and output-map files against real
// files in the fixture's folder, with dialogs and message boxes answered from queued prompt
// entries. Saved files are compared byte for byte with what PcFileSerializer::Store gives for the
// same state. Loads are judged by the device queue (Take, QueueCount), the UM_FILE_LOADED posts
// the sink counts, and the form calls. ExpectRefusedLoad is the shared check that a bad load
// returns 0 and leaves the image, the flags and the queue as they were.
// DeviceLockFreeForAnotherThread confirms that a command let go of the device lock.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Truncates first, so a shorter write leaves no tail from an earlier file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

bool DeviceLockFreeForAnotherThread() {
  // Probes from a fresh thread, so a lock still held by the test thread shows as busy even if the
  // mutex would let its owner take it again. A successful probe is undone at once, leaving the
  // lock as it found it.
  return std::async(std::launch::async,
                    [] {
                      const bool got = DeviceLock().try_lock();
                      if (got) DeviceLock().unlock();
                      return got;
                    })
      .get();
}

class PcFileCommandsTest : public ViewOpsTest {
 protected:
  void ExpectRefusedLoad(PcFileKind kind, const std::string& path, int chinese, const char* english,
                         const char* zh);
  // Shares the fixture's hooks with the commands, so Store sees the same state a save would write.
  PcFileSerializer serializer{&hooks};
};

TEST_F(PcFileCommandsTest, SavedPresetEqualsTheSerializersStoreLockedAndUnlocked) {
  for (int locked : {0, 1}) {
    SCOPED_TRACE(locked);
    // Store is called under the same flags the save then uses, so the two must agree in both lock
    // states.
    g_OutputLocked = locked;
    g_LockPassword = "123456";
    const std::vector<uint8_t> expected = serializer.Store(PcFileKind::Preset);
    ASSERT_EQ(expected.size(), 5017u);
    const std::string name = "tune" + std::to_string(locked);
    prompts.files.push_back(Path(name));
    ASSERT_EQ(files.SavePresetFile(), 1);
    const auto saved = ReadAll(Path(name + ".zwas"));
    EXPECT_EQ(saved, expected);
    // Byte 1753 of the file carries the lock marker, '!' when locked and blank otherwise; the six
    // password bytes follow from 1755.
    EXPECT_EQ(saved[1753], locked ? '!' : ' ');
    if (locked) {
      EXPECT_EQ(std::string(saved.begin() + 1755, saved.begin() + 1761), "123456");
    }
  }
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(PcFileCommandsTest, SaveAppendsTheExtensionUnlessTheNameEndsWithIt) {
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {
      {"a.txt", "a.txt.zwas"}, {"a", "a.zwas"}, {"a.ZWAS", "a.ZWAS.zwas"}, {"b.zwas", "b.zwas"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(PcFileCommands::WithExtension(Path(c.chosen), "zwas"), Path(c.written));
    prompts.files.push_back(Path(c.chosen));
    ASSERT_EQ(files.SavePresetFile(), 1);
    EXPECT_EQ(ReadAll(Path(c.written)).size(), 5017u);
  }
  // Only the name with the extension added is created, never the name as chosen.
  EXPECT_FALSE(std::filesystem::exists(Path("a.txt")));
  EXPECT_EQ(prompts.fileRequests.at(0).filter, ".zwas (*.zwas)");
  EXPECT_TRUE(prompts.fileRequests.at(0).save);
}

TEST_F(PcFileCommandsTest, ExistingFixedUpPathIsAskedAboutAndNoKeepsIt) {
  const std::vector<uint8_t> old = {1, 2, 3};
  WriteAll(Path("a.txt.zwas"), old);
  prompts.files.push_back(Path("a.txt"));
  // The file exists only under the name with the extension added, so the question must name that
  // path; answering No makes the save return 0.
  prompts.boxAnswers.push_back(prompt::kNo);
  EXPECT_EQ(files.SavePresetFile(), 0);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].type, prompt::kTypeYesNo);
  EXPECT_NE(prompts.boxes[0].text.find("a.txt.zwas"), std::string::npos);
  EXPECT_EQ(ReadAll(Path("a.txt.zwas")), old);
  // A save that was declined does not mark a pending rename.
  EXPECT_EQ(g_PendingName, 0);

  prompts.files.push_back(Path("a.txt"));
  prompts.boxAnswers.push_back(prompt::kYes);
  EXPECT_EQ(files.SavePresetFile(), 1);
  EXPECT_EQ(ReadAll(Path("a.txt.zwas")).size(), 5017u);
}

TEST_F(PcFileCommandsTest, TheChosenFilesFolderIsRemembered) {
  std::filesystem::create_directories(Path("presets"));
  prompts.files.push_back(Path("presets/x"));
  ASSERT_EQ(files.SavePresetFile(), 1);
  EXPECT_EQ(settings.Folder(RegistrySettings::kPresetFolder), Path("presets"));
  // A fresh settings object over the same store reads the folder back, so the choice is persisted
  // and not only held in memory.
  RegistrySettings again{SettingsStore(dir + "/settings")};
  again.ReadPcFileSetting(RegistrySettings::kPresetFolder);
  EXPECT_EQ(again.Folder(RegistrySettings::kPresetFolder), Path("presets"));
  // The next dialog opens there.
  prompts.files.push_back(Path("presets/x.zwas"));
  ASSERT_EQ(files.LoadPresetFile(), 1);
  // The second dialog, the load, opens in the remembered folder and is not a save dialog.
  EXPECT_EQ(prompts.fileRequests.at(1).folder, Path("presets"));
  EXPECT_FALSE(prompts.fileRequests.at(1).save);
}

TEST_F(PcFileCommandsTest, CancelledDialogDoesNothing) {
  // No file is queued, so each dialog reports a cancel and each command returns 0 with no box, no
  // form call and no post.
  EXPECT_EQ(files.SavePresetFile(), 0);
  EXPECT_EQ(files.LoadPresetFile(), 0);
  EXPECT_EQ(files.LoadAllPresetsFile(), 0);
  EXPECT_EQ(files.SaveOutputMap(), 0);
  EXPECT_EQ(files.LoadOutputMap(), 0);
  EXPECT_EQ(files.ChooseAllPresetsSavePath(), 0);
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(form.calls.empty());
  EXPECT_EQ(sink.Count(UM_FILE_LOADED), 0);
}

TEST_F(PcFileCommandsTest, PresetLoadQueuesTheWorkingPresetBurstAndPostsFileLoaded) {
  WriteAll(Path("Bass_Boost_Test_1.zwas"), serializer.Store(PcFileKind::Preset));
  FakeConnected();
  // Set beforehand so the test can show that a successful load clears the modified mark.
  g_PresetModified = 1;
  prompts.files.push_back(Path("Bass_Boost_Test_1.zwas"));
  ASSERT_EQ(files.LoadPresetFile(), 1);
  const auto q = Take();
  ASSERT_EQ(q.size(), 19u);  // SendPreset(0, 0): muted, name, 16 blocks, restored
  EXPECT_TRUE(IsCommand(q[0], 5));
  EXPECT_TRUE(IsCommand(q[1], 0));
  EXPECT_TRUE(IsBlock(q[17], 4, 11));
  EXPECT_TRUE(IsCommand(q[18], 5));
  EXPECT_EQ(sink.Count(UM_FILE_LOADED), 1);
  EXPECT_EQ(g_PresetModified, 0);
  EXPECT_TRUE(form.Has("ResetChannelLinks"));
  EXPECT_TRUE(form.Has("OutputPageCheckMapLock"));
  // The title is cut to twelve characters for display, while the device name keeps thirteen in the
  // 16-byte working-preset field.
  EXPECT_TRUE(form.Has("ShowPresetName Bass_Boost_T 1"));
  EXPECT_EQ(FieldToString(g_WorkingPreset, 16), "Bass_Boost_Te");
  // The load must release the device lock before it returns.
  EXPECT_TRUE(DeviceLockFreeForAnotherThread());
}

struct BadFile {
  PcFileKind kind;
  // True cuts the last byte off the stored file; false breaks its signature byte instead.
  bool truncated;
  const char* english;
  const char* chinese;
};

// Loads of `kind` from `path` through the command, with something in the
// image, the lock and the modified mark for a load to overwrite: the load
// must end at once, refused with the kind's message, and change nothing.
void PcFileCommandsTest::ExpectRefusedLoad(PcFileKind kind, const std::string& path, int chinese,
                                           const char* english, const char* zh) {
  // Each value set here is one a load would overwrite, so any write shows up in the snapshot or
  // the flags.
  g_Chinese = chinese;
  g_WorkingPreset[1500] ^= 0x5A;
  g_SystemBlock6[0] = 3;
  g_OutputLocked = 1;
  g_PresetModified = 1;
  const DeviceImageState before = g_DeviceImage;
  prompts.boxes.clear();
  prompts.files.push_back(path);
  // A load that blocked would hold the UI for ever: it runs aside, and a
  // writer that comes and goes frees a reader stuck on a FIFO.
  auto load = std::async(std::launch::async, [&] {
    return kind == PcFileKind::Preset       ? files.LoadPresetFile()
           : kind == PcFileKind::AllPresets ? files.LoadAllPresetsFile()
                                            : files.LoadOutputMap();
  });
  // A std::async future waits in its destructor for the task to end, so a load stuck on a FIFO
  // would hang the test instead of failing it.
  const bool ended = load.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!ended) {
    // Opening the write side without blocking gives the stuck reader a writer that then goes away,
    // so its read ends and the future can finish.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  ASSERT_TRUE(ended) << "the load blocked";
  EXPECT_EQ(load.get(), 0);
  EXPECT_EQ(std::memcmp(&before, &g_DeviceImage, sizeof before), 0);
  EXPECT_EQ(g_OutputLocked, 1);
  EXPECT_EQ(g_PresetModified, 1);
  EXPECT_EQ(QueueCount(), 0);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, chinese ? zh : english);
  // The box code also follows the language: -2 for Chinese, -3 for English.
  EXPECT_EQ(prompts.boxes[0].code, chinese ? -2 : -3);
  EXPECT_TRUE(DeviceLockFreeForAnotherThread());
}

TEST_F(PcFileCommandsTest, WrongSignatureOrTruncatedFileChangesNothing) {
  const BadFile cases[] = {
      {PcFileKind::Preset, false, "Read presets file  error!", "读场景文件错误!"},
      {PcFileKind::Preset, true, "Read presets file  error!", "读场景文件错误!"},
      {PcFileKind::AllPresets, false, "Read all presets file error!", "读整机场景文件错误!"},
      {PcFileKind::AllPresets, true, "Read all presets file error!", "读整机场景文件错误!"},
      {PcFileKind::OutputMap, false, "Read output map error!", "读输出配置错误!"},
      {PcFileKind::OutputMap, true, "Read output map error!", "读输出配置错误!"},
  };
  FakeConnected();
  // Each kind is broken both ways and read in both languages, so twelve refused loads run against
  // one connected device.
  for (const BadFile& c : cases) {
    for (int chinese : {0, 1}) {
      SCOPED_TRACE(std::string(PcFileSerializer::Extension(c.kind)) +
                   (c.truncated ? " truncated" : " signature") + (chinese ? " zh" : " en"));
      std::vector<uint8_t> bytes = serializer.Store(c.kind);
      if (c.truncated)
        bytes.resize(bytes.size() - 1);
      else
        bytes[1] = 'X';
      // Named with the kind's own extension, so only the content can be what the load refuses.
      const std::string path = Path(std::string("bad.") + PcFileSerializer::Extension(c.kind));
      WriteAll(path, bytes);
      ExpectRefusedLoad(c.kind, path, chinese, c.english, c.chinese);
    }
  }
  EXPECT_EQ(sink.Count(UM_FILE_LOADED), 0);
  EXPECT_TRUE(form.calls.empty());
}

// What a path may hold that is no readable file at all.
enum class NotAFile { kFifo, kFolder, kEmpty, kNoReadPermission, kReadFails };

// Labels for the trace only.
const char* Name(NotAFile t) {
  switch (t) {
    case NotAFile::kFifo: return "FIFO";
    case NotAFile::kFolder: return "folder";
    case NotAFile::kEmpty: return "empty file";
    case NotAFile::kNoReadPermission: return "file without read permission";
    case NotAFile::kReadFails: return "file whose read fails";
  }
  return "";
}

// `thing` at a new path; empty when it cannot be had here (a permission
// does not bind the superuser).
std::string Make(NotAFile thing, const std::string& path) {
  switch (thing) {
    case NotAFile::kFifo: return ::mkfifo(path.c_str(), 0644) == 0 ? path : "";
    case NotAFile::kFolder: return ::mkdir(path.c_str(), 0755) == 0 ? path : "";
    // Zero bytes, which is shorter than any stored file.
    case NotAFile::kEmpty: WriteAll(path, {}); return path;
    case NotAFile::kNoReadPermission:
      // The superuser can read the file despite its mode, so the case is skipped rather than
      // expected to fail.
      if (::geteuid() == 0) return "";
      WriteAll(path, {1});
      return ::chmod(path.c_str(), 0) == 0 ? path : "";
    // A regular file whose first read fails with an I/O error, for the
    // superuser too, as a failing stick does: this process's memory at
    // address 0.
    case NotAFile::kReadFails: return "/proc/self/mem";
  }
  return "";
}

TEST_F(PcFileCommandsTest, PathsThatHoldNoReadableFileAreRefusedAtOnce) {
  const BadFile kinds[] = {
      {PcFileKind::Preset, false, "Read presets file  error!", "读场景文件错误!"},
      {PcFileKind::AllPresets, false, "Read all presets file error!", "读整机场景文件错误!"},
      {PcFileKind::OutputMap, false, "Read output map error!", "读输出配置错误!"},
  };
  const NotAFile things[] = {NotAFile::kFifo, NotAFile::kFolder, NotAFile::kEmpty,
                             NotAFile::kNoReadPermission, NotAFile::kReadFails};
  FakeConnected();
  // Gives each path its own name, and through n % 2 alternates the language from case to case.
  int n = 0;
  for (const BadFile& k : kinds) {
    for (NotAFile thing : things) {
      SCOPED_TRACE(std::string(PcFileSerializer::Extension(k.kind)) + ", " + Name(thing));
      const std::string path =
          Make(thing, Path("f" + std::to_string(n) + "." + PcFileSerializer::Extension(k.kind)));
      // An empty path means this kind of path cannot be made here, and the case is skipped.
      if (!path.empty()) ExpectRefusedLoad(k.kind, path, n % 2, k.english, k.chinese);
      ++n;
    }
  }
  EXPECT_EQ(sink.Count(UM_FILE_LOADED), 0);
  EXPECT_TRUE(form.calls.empty());
}

TEST_F(PcFileCommandsTest, SaveThatCannotBeWrittenKeepsTheOldFile) {
  const std::vector<uint8_t> old(100, 7);
  WriteAll(Path("keep.zwas"), old);
  prompts.files.push_back(Path("keep.zwas"));
  // A file-size limit makes the write fail part-way, as a full disk does;
  // the limit is this test process's own and is restored at once.
  struct rlimit was {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  // Without ignoring SIGXFSZ, going over the limit would kill the test process; ignored, the write
  // instead returns an error.
  auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = was;
  // 1000 bytes is below the 5017 a preset needs, so the write stops part-way.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int result = files.SavePresetFile();
  // Restored straight after the save, before any assertion can end the test with the limit still
  // in force.
  setrlimit(RLIMIT_FSIZE, &was);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result, 0);
  // The earlier contents survive, so the save must not have written over the old file in place.
  EXPECT_EQ(ReadAll(Path("keep.zwas")), old);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Save presets file error!");
  EXPECT_EQ(prompts.boxes[0].code, -3);
  EXPECT_EQ(g_PendingName, 0);  // nothing renamed after a failed save
}

TEST_F(PcFileCommandsTest, TitlesGiveDisplayAndDeviceNames) {
  struct Case {
    const char* title;
    const char* display;
    const char* device;
  } cases[] = {
      {"Bass_Boost_Test_1", "Bass_Boost_T", "Bass_Boost_Te"},
      {"Short", "Short", "Short"},
      {"TwelveChars!", "TwelveChars!", "TwelveChars!"},
      {"低音测试ABCDEFGHIJ", "低音测试ABCD", "ABCDE"},
      {"ABCDEFGHIJ低低", "ABCDEFGHIJ低", "ABCDEFGHIJ"},
      {"低音测试低音测试", "低音测试低音", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(PcFileCommands::NameFromTitle(c.title),
              (PcFileCommands::TitleName{c.display, c.device}));
  }
  // That empty device name makes the working preset fall back to "Custom", while the display name
  // is kept as the last user name and a rename is marked pending.
  files.SetPresetNameFromTitle("低音测试低音测试");
  EXPECT_EQ(FieldToString(g_WorkingPreset, 16), "Custom");
  EXPECT_EQ(g_LastUserPresetName, "低音测试低音");
  EXPECT_EQ(g_PendingName, 1);
  EXPECT_EQ(form.calls, (std::vector<std::string>{"SetPresetNameEdit 低音测试低音",
                                                  "ShowPresetName 低音测试低音 1"}));
}

TEST_F(PcFileCommandsTest, AllPresetsLoadReloadsSpeakerTypesAndSendsEveryPreset) {
  // Values set before the store are saved into the file; those changed after it must come back
  // from the load.
  g_SystemBlock8[4] = 255;
  g_SystemBlock6[0] = 1;
  g_SystemBlock6[3] = 1;  // a duplicate the load removes
  g_SystemBlock5[6] = 1;
  g_SystemBlock2[0] = 3;
  WriteAll(Path("all.zwaa"), serializer.Store(PcFileKind::AllPresets));
  // Changed after storing, so the restored source 3 and the cleared map lock below can only come
  // from the load.
  g_SystemBlock8[4] = 0;
  g_SystemBlock2[0] = 1;
  g_MapLocked = 1;
  FakeConnected();
  prompts.files.push_back(Path("all.zwaa"));
  ASSERT_EQ(files.LoadAllPresetsFile(), 1);
  EXPECT_EQ(g_MixSourceTable.current, MixSourceTable::kOff);
  EXPECT_EQ(g_CurSource, 3);
  EXPECT_EQ(g_SystemBlock6[3], 0);
  EXPECT_EQ(SpeakerTypeTable[speaker::kMapOffset + 3], 0);
  EXPECT_EQ(g_MapLocked, 0);
  const auto q = Take();
  // Two leading commands, then 123 more framed by master mutes: the first with payload byte 6 set
  // to 0, the last with it set to 1.
  ASSERT_EQ(q.size(), 2u + 123u);
  EXPECT_TRUE(IsCommand(q[0], 6));
  EXPECT_TRUE(IsCommand(q[1], 7));
  EXPECT_TRUE(IsCommand(q[2], 5));
  EXPECT_EQ(q[2].payload[6], 0);  // the master muted first
  EXPECT_TRUE(IsCommand(q[124], 5));
  EXPECT_EQ(q[124].payload[6], 1);
  EXPECT_EQ(sink.Count(UM_FILE_LOADED), 1);
  for (const char* call : {"SelectInputSource 3 0", "ResetChannelLinks", "RefreshStrips",
                           "OutputPageCheckMapLock", "OutputPageUpdateStripEnable"})
    EXPECT_TRUE(form.Has(call)) << call;
  EXPECT_TRUE(DeviceLockFreeForAnotherThread());
}

TEST_F(PcFileCommandsTest, AllPresetsReadDoneWritesTheChosenFileAndEndsTheTransfer) {
  prompts.files.push_back(Path("device"));
  // Choosing the path only records it with the extension added; nothing is written yet.
  ASSERT_EQ(files.ChooseAllPresetsSavePath(), 1);
  EXPECT_EQ(g_AllPresetsSavePath, Path("device.zwaa"));
  EXPECT_FALSE(std::filesystem::exists(Path("device.zwaa")));
  g_TransferBusy = 1;
  const std::vector<uint8_t> expected = serializer.Store(PcFileKind::AllPresets);
  // The read-done message writes the file, and it must equal Store for the current state.
  EXPECT_TRUE(messages.Handle(UM_ALL_PRESETS_READ, 6, 0));
  const auto written = ReadAll(Path("device.zwaa"));
  EXPECT_EQ(written.size(), 35048u);
  EXPECT_EQ(written, expected);
  // The busy flag is cleared once the write is done.
  EXPECT_EQ(g_TransferBusy, 0);
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(PcFileCommandsTest, AllPresetsReadDoneWithoutAPathReportsAndEndsTheTransfer) {
  g_TransferBusy = 1;
  // With no path chosen, the message reports an error box, yet still clears the busy flag.
  messages.Handle(UM_ALL_PRESETS_READ, 6, 0);
  EXPECT_EQ(g_TransferBusy, 0);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Save all presets file error!");
}

TEST_F(PcFileCommandsTest, OutputMapRoundTripsThroughTheBlocksAndTheTable) {
  g_SystemBlock6[2] = 5;
  prompts.files.push_back(Path("map"));
  ASSERT_EQ(files.SaveOutputMap(), 1);
  // The output-map file has a fixed length of 120 bytes.
  EXPECT_EQ(ReadAll(Path("map.kzvc")).size(), 120u);
  g_SystemBlock6[2] = 0;
  prompts.files.push_back(Path("map.kzvc"));
  ASSERT_EQ(files.LoadOutputMap(), 1);
  EXPECT_EQ(g_SystemBlock6[2], 5);
  // Loading a map only fills the blocks and the table, and queues nothing for the device.
  EXPECT_EQ(QueueCount(), 0);
  // The map folder is remembered separately from the preset folder.
  EXPECT_EQ(settings.Folder(RegistrySettings::kMapFolder), dir);
}

TEST_F(PcFileCommandsTest, RenamedPresetShowsCustomInTheLanguageOfTheMoment) {
  for (int chinese : {0, 1}) {
    // The language is read when the message arrives, so switching it between passes changes the
    // name shown.
    g_Chinese = chinese;
    g_PendingName = 0;
    form.calls.clear();
    EXPECT_TRUE(messages.Handle(UM_PRESET_RENAMED, 0, 0));
    EXPECT_EQ(form.calls, (std::vector<std::string>{chinese ? "ShowPresetName 自定义 1"
                                                            : "ShowPresetName Custom 1"}));
    // Handling the message marks a rename as pending again.
    EXPECT_EQ(g_PendingName, 1);
  }
}

}  // namespace
