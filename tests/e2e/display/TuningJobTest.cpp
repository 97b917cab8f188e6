// A tuning job as an installer does it, on the real program on its own X
// server, driven only through X input events, against the device program:
// each step is checked on the device (its log and its memory, written on
// demand) and on a grab of the window, and each step's grab is kept under
// build/shots/e2e/<language>/ for people to look at. The job runs once in
// each language, chosen as the system locale chooses it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "logic/FormLanguage.h"
#include "logic/FormLayout.h"
#include "controls/fields/core/GraphLayout.h"
#include "e2e/KnownTuning.h"
#include "e2e/display/DisplayLayout.h"
#include "e2e/display/DisplaySession.h"
#include "model/Conversions.h"
#include "pages/input/matrix/core/MatrixTable.h"
#include "model/DeviceImage.h"

namespace {

namespace fs = std::filesystem;
namespace layout = e2e::layout;
using e2e::KnownTuning;
using e2e::DisplaySession;
using e2e::Image;
using e2e::Language;
using e2e::OutBlock;
using e2e::U16;
using e2e::layout::kBandGainField;
using e2e::Point;
using e2e::Rect;

// Controls of an output strip and of the output page the job reaches.
constexpr int kStripGain = 2827;
constexpr int kStripSpeakerType = 2847;
constexpr int kStripPhase = 2825;
constexpr int kStripOn = 1001;
constexpr int kStripDelay = 2817;
constexpr int kGraph = 4000;
constexpr int kHighPassField = 1004;
constexpr int kUnitCentimetres = 2820;  // the side panel's ms / cm / inch
// Where the pointer rests between steps: over no control (between the
// title and the link button), so no hover face is up.
constexpr Point kRestingPlace{1000, 30};
constexpr const char* kStoredName = "Club2";
constexpr const char* kLockPassword = "abc123";

// The first byte at which two presets' bodies (all but the preset's name)
// differ; -1 when none does. The inputs' names are left out too: the
// program names its inputs "Music 1" .. "Music 4" itself and writes those
// names with every whole preset, whatever the device held before.
int BodyDifference(const uint8_t* a, const uint8_t* b) {
  for (int i = image::kInputOffset; i < static_cast<int>(fakedev::kPresetSize); ++i) {
    const int inInput = (i - image::kInputOffset) % image::kInputSize;
    if (i < image::kOutputOffset && inInput >= image::kInName) continue;
    if (a[i] != b[i]) return i;
  }
  return -1;
}

// A preset's name field up to its first zero byte.
std::string NameOf(const uint8_t* preset) {
  const char* p = reinterpret_cast<const char*>(preset);
  return std::string(p, strnlen(p, fakedev::kNameSize));
}

class TuningJobTest : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    if (const std::string why = DisplaySession::MissingTools(); !why.empty()) GTEST_SKIP() << why;
    e2e::SessionOptions options;
    options.tuning = KnownTuning();
    options.appEnv = {{"LANG", GetParam().locale}, {"LC_ALL", GetParam().locale}};
    // What the device receives in a firmware update, written out there.
    char pattern[] = "/tmp/tarvex-e2e-fw-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    firmwareDir = pattern;
    options.deviceArgs = {"--firmware-out", (firmwareDir / "out").string()};
    session = std::make_unique<DisplaySession>(options);
  }

  void TearDown() override {
    session.reset();
    if (!firmwareDir.empty()) {
      std::error_code ignored;
      fs::remove_all(firmwareDir, ignored);
    }
  }

  // The step's grab, kept for people to look at.
  void Shot(const std::string& name) {
    const fs::path path = fs::path(TARVEX_SHOTS_DIR) / "e2e" / GetParam().name / (name + ".png");
    EXPECT_TRUE(session->Grab(path)) << path;
  }

  // A dialog's own grab (on Xvfb the screen's grab can show it black).
  void Shot(const e2e::WindowInfo& dialog, const std::string& name) {
    const fs::path path = fs::path(TARVEX_SHOTS_DIR) / "e2e" / GetParam().name / (name + ".png");
    EXPECT_TRUE(session->GrabWindow(dialog).SavePng(path)) << path;
  }

  // The device's memory once the program has sent all it had to: an idle
  // poll answered with no write or block read since the previous look
  // (each look flushes the device's summary of idle polls into its log).
  std::optional<fakedev::DeviceMemory> SettledMemory() {
    std::optional<fakedev::DeviceMemory> now;
    const bool settled = childproc::WaitFor(e2e::kWaitBound, [&] {
      const size_t mark = session->DeviceLogMark();
      now = session->DumpDeviceState();
      if (!now) return true;
      const std::string since = session->DeviceLog().substr(mark);
      return since.find("idle poll") != std::string::npos && since.find("A1 ") == std::string::npos &&
             since.find("A2 4/") == std::string::npos && since.find("A2 3/") == std::string::npos;
    });
    if (!settled) ADD_FAILURE() << "the program never went idle";
    return settled ? now : std::nullopt;
  }

  // Opens the menu of a form button and chooses an item by the keyboard:
  // the menu's own table says how many items lie before it.
  bool ChooseMenuItem(int button, int menu, int command) {
    const int downs = layout::MenuDowns(menu, command);
    if (downs == 0) ADD_FAILURE() << "menu " << menu << " has no item " << command;
    return downs > 0 && session->ChooseFromMenu(layout::FormControl(button).Center(), downs);
  }

  // Types a full path into the file dialog that is about to open.
  // `others`: windows of the program already up besides the main one.
  bool PickFile(const fs::path& path, const std::string& shot = "", const std::vector<unsigned long>& others = {}) {
    // Keys typed before its first paint can go astray: it takes its focus
    // as it shows.
    const auto dialog = NewWindow(others, "file dialog");
    if (!dialog) return false;
    if (!shot.empty()) Shot(*dialog, shot);
    // The pointer over the dialog, its "File name" field by its mnemonic
    // (the list may hold the focus), the path over the proposed name.
    if (!session->MoveToIn(*dialog, {dialog->rect.width / 2, 10}) || !session->Key("alt+n") ||
        !session->Key("ctrl+a") || !session->Type(path.string()))
      return false;
    // The name completer may pop up over an existing file and take the
    // first Return for itself; the path it completes is the same.
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!session->Key("Return")) return false;
      const bool gone = childproc::WaitFor(std::chrono::seconds(3), [&] {
        for (const e2e::WindowInfo& w : session->AppWindows())
          if (w.id == dialog->id) return false;
        return true;
      });
      if (gone) return true;
    }
    ADD_FAILURE() << "the file dialog did not take " << path;
    return false;
  }

  // A window of the program that is neither the main one nor any of
  // `others`, drawn: the dialog that a click or a key has just opened.
  std::optional<e2e::WindowInfo> NewWindow(const std::vector<unsigned long>& others, const std::string& what) {
    const auto w = session->WaitForWindow(
        [&](const e2e::WindowInfo& w) {
          if (w.id == session->MainWindow().id) return false;
          for (unsigned long id : others)
            if (w.id == id) return false;
          return true;
        },
        e2e::kWaitBound, what);
    if (!w || !session->WaitForPainted(*w)) return std::nullopt;
    return w;
  }

  // Until the window is gone.
  bool WaitForClosed(const e2e::WindowInfo& gone) {
    return childproc::WaitFor(e2e::kWaitBound, [&] {
      for (const e2e::WindowInfo& w : session->AppWindows())
        if (w.id == gone.id) return false;
      return true;
    });
  }

  // The machine-preset dialog from the Memory menu, its focus moved from
  // preset 1 to `preset` and its action button pressed; the dialog.
  std::optional<e2e::WindowInfo> ActOnMachinePreset(int command, int preset) {
    if (!ChooseMenuItem(form::kPresetsMenu, formlang::kMenuPresets, command)) return std::nullopt;
    // The menu's own window may still be up as the dialog comes: the
    // dialog is the one of the dialog's size.
    const auto dialog = session->WaitForWindow(
        [](const e2e::WindowInfo& w) {
          return w.rect.width == layout::kPresetDialogSize.x && w.rect.height == layout::kPresetDialogSize.y;
        },
        e2e::kWaitBound, "machine-preset dialog");
    if (!dialog || !session->WaitForPainted(*dialog)) return std::nullopt;
    // Keys go where the pointer is.
    if (!session->MoveToIn(*dialog, {dialog->rect.width / 2, 10})) return std::nullopt;
    for (int row = 1; row < preset; ++row)
      if (!session->Key("Down")) return std::nullopt;
    if (!session->ClickIn(*dialog, layout::kPresetDialogAction.Center())) return std::nullopt;
    return dialog;
  }

  // Quit of the machine-preset dialog, once the transfer it started is
  // over (the transfer window takes the clicks while it is up).
  bool QuitMachinePresets(const e2e::WindowInfo& dialog) {
    const bool alone = childproc::WaitFor(e2e::kWaitBound, [&] {
      for (const e2e::WindowInfo& w : session->AppWindows())
        if (w.id != dialog.id && w.id != session->MainWindow().id) return false;
      return true;
    });
    if (!alone) ADD_FAILURE() << "a window stays over the machine-preset dialog";
    return alone && session->ClickIn(dialog, layout::kPresetDialogQuit.Center()) && WaitForClosed(dialog) &&
           session->WaitForOnlyMainWindow();
  }

  // A stored preset recalled through the dialog, read in whole, the dialog
  // closed; the device's memory then, which works on that preset.
  std::optional<fakedev::DeviceMemory> RecallMachinePreset(int preset) {
    const size_t mark = session->DeviceLogMark();
    const auto dialog = ActOnMachinePreset(formlang::kCmdLoadMachinePreset, preset);
    if (!dialog) return std::nullopt;
    const std::string last = "^A2 4/11 p" + std::to_string(preset) + " ";
    if (session->WaitForDeviceLog(last, mark).empty()) {
      ADD_FAILURE() << "preset " << preset << " was not read";
      return std::nullopt;
    }
    if (!QuitMachinePresets(*dialog)) return std::nullopt;
    auto memory = SettledMemory();
    if (memory) {
      EXPECT_EQ(memory->currentPreset, preset);
    }
    return memory;
  }

  std::unique_ptr<DisplaySession> session;
  fs::path firmwareDir;
};

TEST_P(TuningJobTest, AnInstallersTuningJob) {
  DisplaySession& s = *session;
  const fakedev::DeviceMemory tuning = KnownTuning();
  {
    e2e::Step step(s, "01-start");
    ASSERT_TRUE(s.Start());
    // The start-up reads every block; the transfer window then goes.
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A2 4/11 p0 .* -> 53 )").empty());
    ASSERT_TRUE(s.WaitForOnlyMainWindow());
    const auto memory = SettledMemory();
    ASSERT_TRUE(memory);
    // Reading changed nothing on the device.
    EXPECT_EQ(std::memcmp(memory->working.data(), tuning.working.data(), fakedev::kPresetSize), 0);
    EXPECT_EQ(memory->system2, tuning.system2);
    EXPECT_EQ(memory->system8, tuning.system8);
    // Each strip shows its own output: the one gain that differs shows
    // differently, strips of one speaker type look alike, of two types not.
    // The strips fill in after the read, so the picture is awaited.
    std::string why;
    const auto stripsShowTuning = [&](const Image& shown) {
      why.clear();
      for (int i = 0; i < fakedev::kOutputCount; ++i) {
        const Rect gain = layout::StripControl(i, kStripGain);
        const Rect gainRef = layout::StripControl(i == 0 ? 1 : 0, kStripGain);
        if ((shown.Crop(gain).Differences(shown.Crop(gainRef)) > 0) != (i == 5))
          why += " gain of strip " + std::to_string(i + 1) + ";";
        for (int j = 0; j < i; ++j) {
          const bool same =
              OutBlock(tuning, i)[image::kOutSpeakerType] == OutBlock(tuning, j)[image::kOutSpeakerType];
          const Rect a = layout::StripControl(i, kStripSpeakerType), b = layout::StripControl(j, kStripSpeakerType);
          if ((shown.Crop(a).Differences(shown.Crop(b)) == 0) != same)
            why += " speaker types of strips " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + ";";
        }
      }
      return why.empty();
    };
    EXPECT_FALSE(s.WaitForPicture(stripsShowTuning, e2e::kWaitBound, "strips showing the tuning").Empty()) << why;
    Shot("01-start");
  }
  {
    e2e::Step step(s, "02-drag-band-5");
    // Band 5 of output 1 sits at its frequency on the 0 dB line of the
    // graph, which the graph's own layout places.
    const Rect graph = layout::PageControl(kGraph);
    GraphLayout g;
    g.Layout(graph.width, graph.height);
    const int freq = U16(OutBlock(tuning, 0) + 8 * 4);
    const Point from{graph.x + g.FreqX(freq), graph.y + g.LineY(4, 8)};
    const Image before = s.Grab();
    const size_t mark = s.DeviceLogMark();
    ASSERT_TRUE(s.Drag(from, {from.x, from.y - 40}, 8));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/0 p0 g4 n8)", mark).empty());
    const auto memory = SettledMemory();
    ASSERT_TRUE(memory);
    const uint8_t* band = OutBlock(*memory, 0) + 8 * 4;
    // A straight drag up keeps the band in its place (the graph snaps it to
    // its frequency grid, a step of under 3 %).
    EXPECT_NEAR(U16(band), freq, freq * 0.03);
    EXPECT_GT(U16(band + 2), 600) << "dragged up: a gain above 0 dB";
    const Rect field = layout::PageControl(kBandGainField + 4);
    EXPECT_FALSE(s.WaitForPixelChange(before, field).Empty()) << "band 5's gain field still shows the old gain";
    Shot("02-drag-band-5");
  }
  {
    e2e::Step step(s, "02-type-crossover");
    // The high-pass frequency, typed over the field's text.
    const Rect field = layout::PageControl(kHighPassField);
    const Image before = s.Grab();
    const size_t mark = s.DeviceLogMark();
    ASSERT_TRUE(s.TypeInto(field.Center(), "80"));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/0 p0 g32 n8)", mark).empty());
    const auto memory = SettledMemory();
    ASSERT_TRUE(memory);
    EXPECT_NEAR(U16(OutBlock(*memory, 0) + image::kOutCrossover), 80, 80 * 0.03);
    EXPECT_FALSE(s.WaitForPixelChange(before, field).Empty()) << "the field still shows the old frequency";
  }
  {
    e2e::Step step(s, "02-delay-in-cm");
    ASSERT_TRUE(s.Click(layout::SidePanelControl(kUnitCentimetres).Center()));
    const Rect field = layout::StripControl(0, kStripDelay);
    const size_t mark = s.DeviceLogMark();
    ASSERT_TRUE(s.TypeInto(field.Center(), "34"));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/0 p0 g31 n8)", mark).empty());
    const auto memory = SettledMemory();
    ASSERT_TRUE(memory);
    const int code = U16(OutBlock(*memory, 0) + image::kOutDelay);
    EXPECT_NEAR(DelayCodeToCentimetres(code), 34.0, 0.6) << "delay code " << code;
  }
  {
    e2e::Step step(s, "02-mute-and-invert");
    const Image before = s.Grab();
    size_t mark = s.DeviceLogMark();
    ASSERT_TRUE(s.Click(layout::StripControl(1, kStripOn).Center()));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/1 p0 g31 n8)", mark).empty());
    mark = s.DeviceLogMark();
    ASSERT_TRUE(s.Click(layout::StripControl(2, kStripPhase).Center()));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/2 p0 g31 n8)", mark).empty());
    const auto memory = SettledMemory();
    ASSERT_TRUE(memory);
    EXPECT_EQ(OutBlock(*memory, 1)[image::kOutOn], 0) << "output 2 is still on";
    EXPECT_NE(OutBlock(*memory, 2)[image::kOutPolarity], OutBlock(tuning, 2)[image::kOutPolarity])
        << "output 3 is not inverted";
    // Nothing else of those outputs moved.
    EXPECT_EQ(OutBlock(*memory, 1)[image::kOutPolarity], OutBlock(tuning, 1)[image::kOutPolarity]);
    EXPECT_EQ(OutBlock(*memory, 2)[image::kOutOn], OutBlock(tuning, 2)[image::kOutOn]);
    EXPECT_FALSE(s.WaitForPixelChange(before, layout::StripControl(1, kStripOn)).Empty()) << "strip 2 still shows ON";
    EXPECT_FALSE(s.WaitForPixelChange(before, layout::StripControl(2, kStripPhase)).Empty())
        << "strip 3 does not show the inversion";
    Shot("02-edits");
  }
  {
    e2e::Step step(s, "03-mixer");
    const Rect mixer = layout::FormControl(form::kPageSwap);
    const Rect pageArea = layout::FormControl(form::kPageContainer);
    const Image outputPage = s.Grab();
    ASSERT_TRUE(s.Click(mixer.Center()));
    ASSERT_FALSE(s.WaitForPixelChange(outputPage, pageArea).Empty()) << "the mixer did not come to the front";
    // Output 1's column: row 1's level typed, row 3 switched off.
    const Point page = layout::PageOrigin();
    const auto cell = [&](int row, bool level) {
      const matrixtable::Rect column = matrixtable::ColumnRect(0);
      const matrixtable::RowPlace place = matrixtable::Place(row);
      const matrixtable::Rect r = level ? place.edit : place.switchBox;
      return Point{page.x + column.left + (r.left + r.right) / 2, page.y + column.top + (r.top + r.bottom) / 2};
    };
    ASSERT_EQ(OutBlock(tuning, 0)[image::kOutMixLevels + 2], 100) << "row 3 starts switched on";
    size_t mark = s.DeviceLogMark();
    ASSERT_TRUE(s.TypeInto(cell(1, true), "50"));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/0 p0 g33 n8)", mark).empty());
    mark = s.DeviceLogMark();
    ASSERT_TRUE(s.Click(cell(3, false)));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/0 p0 g33 n8)", mark).empty());
    const auto memory = SettledMemory();
    ASSERT_TRUE(memory);
    const uint8_t* levels = OutBlock(*memory, 0) + image::kOutMixLevels;
    EXPECT_EQ(levels[0], 50);
    EXPECT_EQ(levels[2], 0);
    for (int row = 4; row <= 16; ++row)
      EXPECT_EQ(levels[row - 1], OutBlock(tuning, 0)[image::kOutMixLevels + row - 1]) << "row " << row;
    Shot("03-mixer");
    // Back to the output page, as it was left.
    ASSERT_TRUE(s.Click(mixer.Center()));
    const Rect graph = layout::PageControl(kGraph);
    EXPECT_FALSE(s.WaitForPicture([&](const Image& now) { return now.Differences(outputPage, graph) == 0; },
                                  e2e::kWaitBound, "output page again")
                     .Empty());
  }
  {
    e2e::Step step(s, "04-machine-presets");
    // Stored into preset 2 under a name typed into the name entry.
    ASSERT_TRUE(s.MoveTo(kRestingPlace));
    const Rect nameField = layout::FormControl(form::kPresetName);
    const Image custom = s.Grab();
    const auto tuned = SettledMemory();
    ASSERT_TRUE(tuned);
    size_t mark = s.DeviceLogMark();
    auto dialog = ActOnMachinePreset(formlang::kCmdSaveMachinePreset, 2);
    ASSERT_TRUE(dialog);
    const auto entry = NewWindow({dialog->id}, "preset-name entry");
    ASSERT_TRUE(entry);
    ASSERT_TRUE(s.MoveToIn(*entry, {entry->rect.width / 2, 10}));
    ASSERT_TRUE(s.Key("ctrl+a") && s.Type(kStoredName));
    Shot(*entry, "04-preset-name-entry");
    ASSERT_TRUE(s.Key("Return"));
    ASSERT_TRUE(WaitForClosed(*entry));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/11 p2 )", mark).empty()) << "the tuning did not go to preset 2";
    Shot(*dialog, "04-stored-as-preset-2");
    ASSERT_TRUE(QuitMachinePresets(*dialog));
    auto memory = SettledMemory();
    ASSERT_TRUE(memory);
    const fakedev::Preset stored2 = memory->stored[1];
    EXPECT_EQ(NameOf(stored2.data()), kStoredName);
    EXPECT_EQ(BodyDifference(stored2.data(), tuned->working.data()), -1) << "preset 2 does not hold the tuning";
    EXPECT_EQ(NameOf(memory->working.data()), kStoredName);
    const Image named = s.WaitForPixelChange(custom, nameField);
    EXPECT_FALSE(named.Empty()) << "the name field still shows the custom name";

    // Preset 1 recalled: the device works on it, the window shows it.
    memory = RecallMachinePreset(1);
    ASSERT_TRUE(memory);
    EXPECT_EQ(BodyDifference(memory->working.data(), memory->PresetBytes(1)), -1)
        << "the device does not work on preset 1";
    ASSERT_TRUE(s.MoveTo(kRestingPlace));
    EXPECT_FALSE(s.WaitForPixelChange(named, nameField).Empty()) << "the name field still shows preset 2";
    Shot("04-recalled-preset-1");

    // Preset 2 again: the tuning as it was stored, under its name.
    memory = RecallMachinePreset(2);
    ASSERT_TRUE(memory);
    EXPECT_EQ(BodyDifference(memory->working.data(), tuned->working.data()), -1)
        << "the device does not work on the stored tuning";
    EXPECT_EQ(memory->stored[1], stored2) << "recalling preset 2 changed it";
    ASSERT_TRUE(s.MoveTo(kRestingPlace));
    EXPECT_FALSE(s.WaitForPicture([&](const Image& now) { return now.Differences(named, nameField) == 0; },
                                  e2e::kWaitBound, "preset 2's name shown again")
                     .Empty());
    Shot("04-recalled-preset-2");
  }
  const fs::path pcFolder = s.Dir() / "pc files";
  {
    e2e::Step step(s, "05-pc-file");
    fs::create_directories(pcFolder);
    const auto saved = SettledMemory();
    ASSERT_TRUE(saved);
    ASSERT_TRUE(ChooseMenuItem(form::kPresetsMenu, formlang::kMenuPresets, formlang::kCmdSavePcFile));
    ASSERT_TRUE(PickFile(pcFolder / "job", "05-save-dialog"));
    fs::path file;
    // "job" and the suffix the dialog adds; the file is written beside it
    // under a temporary name first and renamed, so only that name counts.
    ASSERT_TRUE(childproc::WaitFor(e2e::kWaitBound, [&] {
      for (const auto& e : fs::directory_iterator(pcFolder))
        if (e.path().stem() == "job") file = e.path();
      std::error_code ignored;
      return !file.empty() && fs::file_size(file, ignored) > 0;
    })) << "no file was saved in " << pcFolder;
    ASSERT_TRUE(s.WaitForOnlyMainWindow());
    // A change after the save: output 4 muted.
    size_t mark = s.DeviceLogMark();
    ASSERT_TRUE(s.Click(layout::StripControl(3, kStripOn).Center()));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/3 p0 g31 n8)", mark).empty());
    auto memory = SettledMemory();
    ASSERT_TRUE(memory);
    ASSERT_EQ(OutBlock(*memory, 3)[image::kOutOn], 0);
    // Loading the file brings the saved tuning back to the device.
    mark = s.DeviceLogMark();
    ASSERT_TRUE(ChooseMenuItem(form::kPresetsMenu, formlang::kMenuPresets, formlang::kCmdLoadPcFile));
    ASSERT_TRUE(PickFile(file));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/3 )", mark).empty());
    ASSERT_TRUE(s.WaitForOnlyMainWindow());
    memory = SettledMemory();
    ASSERT_TRUE(memory);
    for (int o = 0; o < fakedev::kOutputCount; ++o)
      EXPECT_EQ(std::memcmp(OutBlock(*memory, o), OutBlock(*saved, o), fakedev::kOutputSize), 0)
          << "output " << o + 1 << " differs from the file's";
    Shot("05-pc-file-loaded");
  }
  {
    e2e::Step step(s, "06-language-twice");
    const Rect buttonRow{0, 0, form::kWidth, layout::PageOrigin().y};
    ASSERT_TRUE(s.MoveTo(kRestingPlace));
    const Image first = s.Grab();
    Image switched;
    for (int round = 0; round < 2; ++round) {
      const Image before = s.Grab();
      ASSERT_TRUE(ChooseMenuItem(form::kOptionsMenu, formlang::kMenuOptions, formlang::kCmdLanguage));
      ASSERT_TRUE(s.WaitForOnlyMainWindow());
      // The form's buttons are drawn in the other language.
      switched = s.WaitForPixelChange(before, layout::FormControl(form::kPageSwap));
      ASSERT_FALSE(switched.Empty()) << "round " << round + 1 << ": the Mixer button kept its language";
      if (round == 0) Shot("06-other-language");
    }
    // Twice is back where it started: the button row as it was.
    ASSERT_TRUE(s.MoveTo(kRestingPlace));
    Image last;
    const Image back = s.WaitForPicture(
        [&](const Image& now) {
          last = now;
          return now.Differences(first, buttonRow) == 0;
        },
        e2e::kWaitBound, "button row as before the switches");
    if (back.Empty()) {
      const Rect d = last.DifferenceBounds(first, buttonRow);
      ADD_FAILURE() << "the button row differs in " << d.x << "," << d.y << " " << d.width << "x" << d.height;
    }
  }
  {
    e2e::Step step(s, "06-lock-and-unlock");
    const Rect pageArea = layout::FormControl(form::kPageContainer);
    const Rect graph = layout::PageControl(kGraph);
    ASSERT_TRUE(s.MoveTo(kRestingPlace));
    const Image open = s.Grab();
    // Locked under a password: every output carries the lock, output 1 the
    // password, and the window hides the outputs.
    size_t mark = s.DeviceLogMark();
    ASSERT_TRUE(s.Click(layout::FormControl(form::kLock).Center()));
    auto entry = NewWindow({}, "password dialog");
    ASSERT_TRUE(entry);
    ASSERT_TRUE(s.MoveToIn(*entry, {entry->rect.width / 2, 10}));
    ASSERT_TRUE(s.Type(kLockPassword));
    Shot(*entry, "06-lock-password");
    ASSERT_TRUE(s.Key("Return"));
    ASSERT_TRUE(WaitForClosed(*entry));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/11 p0 g36 )", mark).empty()) << "the lock did not reach output 12";
    auto memory = SettledMemory();
    ASSERT_TRUE(memory);
    for (int o = 0; o < fakedev::kOutputCount; ++o)
      EXPECT_EQ(OutBlock(*memory, o)[image::kOutLockFlag], '!') << "output " << o + 1 << " is not locked";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(OutBlock(*memory, 0) + image::kOutPassword), 6),
              kLockPassword);
    ASSERT_TRUE(s.MoveTo(kRestingPlace));
    EXPECT_FALSE(s.WaitForPixelChange(open, pageArea).Empty()) << "the outputs are still shown";
    Shot("06-locked");
    // Opened with the same password: the outputs as they were.
    mark = s.DeviceLogMark();
    ASSERT_TRUE(s.Click(layout::FormControl(form::kLock).Center()));
    entry = NewWindow({}, "password dialog");
    ASSERT_TRUE(entry);
    ASSERT_TRUE(s.MoveToIn(*entry, {entry->rect.width / 2, 10}));
    ASSERT_TRUE(s.Type(kLockPassword) && s.Key("Return"));
    ASSERT_TRUE(WaitForClosed(*entry));
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/11 p0 g36 )", mark).empty()) << "the unlock did not reach output 12";
    memory = SettledMemory();
    ASSERT_TRUE(memory);
    for (int o = 0; o < fakedev::kOutputCount; ++o)
      EXPECT_NE(OutBlock(*memory, o)[image::kOutLockFlag], '!') << "output " << o + 1 << " is still locked";
    ASSERT_TRUE(s.MoveTo(kRestingPlace));
    EXPECT_FALSE(s.WaitForPicture([&](const Image& now) { return now.Differences(open, graph) == 0; },
                                  e2e::kWaitBound, "the output page again")
                     .Empty());
    Shot("06-unlocked");
  }
  {
    e2e::Step step(s, "07-firmware");
    // A small MCU-only file: "WMCU" and its image.
    std::vector<uint8_t> file{'W', 'M', 'C', 'U'};
    for (int i = 0; i < 1000; ++i) file.push_back(static_cast<uint8_t>(i * 7 + 3));
    const fs::path firmware = firmwareDir / "update.bin";
    std::ofstream(firmware, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    ASSERT_TRUE(s.MoveTo(kRestingPlace));
    ASSERT_TRUE(ChooseMenuItem(form::kOptionsMenu, formlang::kMenuOptions, formlang::kCmdFirmwareUpdate));
    const auto dialog = s.WaitForWindow(
        [](const e2e::WindowInfo& w) {
          return w.rect.width == layout::kUpgradeDialogSize.x && w.rect.height == layout::kUpgradeDialogSize.y;
        },
        e2e::kWaitBound, "firmware dialog");
    ASSERT_TRUE(dialog && s.WaitForPainted(*dialog));
    const Image empty = s.GrabWindow(*dialog);
    ASSERT_TRUE(s.ClickIn(*dialog, layout::kUpgradeBrowse.Center()));
    ASSERT_TRUE(PickFile(firmware, "", {dialog->id}));
    // The path shows once the file dialog has fully ended; a click before
    // that goes to a window still blocked by it and is lost.
    Image chosen;
    ASSERT_TRUE(childproc::WaitFor(e2e::kWaitBound, [&] {
      chosen = s.GrabWindow(*dialog);
      return chosen.Differences(empty, layout::kUpgradePath) > 0;
    })) << "the dialog does not show the chosen file";
    ASSERT_TRUE(s.ClickIn(*dialog, layout::kUpgradeUpdate.Center()));
    // The end: the device writes what it received, the program says so.
    const fs::path out = firmwareDir / "out";
    ASSERT_TRUE(childproc::WaitFor(std::chrono::seconds(60), [&] { return fs::exists(out / "checksum.txt"); }))
        << "the device never finished the update";
    const auto box = NewWindow({dialog->id}, "the update's closing message");
    ASSERT_TRUE(box);
    Shot(*box, "07-firmware-done");
    ASSERT_TRUE(s.MoveToIn(*box, {box->rect.width / 2, 10}) && s.Key("Return"));
    ASSERT_TRUE(WaitForClosed(*box));
    ASSERT_TRUE(s.WaitForPainted(*dialog));
    Shot(*dialog, "07-firmware-dialog");
    EXPECT_FALSE(s.GrabWindow(*dialog).Differences(chosen) == 0) << "the dialog shows nothing of the update";
    ASSERT_TRUE(s.ClickIn(*dialog, layout::kUpgradeQuit.Center()));
    ASSERT_TRUE(WaitForClosed(*dialog));
    // Exactly the file's image: its header, its data in 48-byte pieces
    // (0xFF after the end) and the checksum over the data.
    const std::string mcu = childproc::ReadText(out / "mcu.bin");
    std::vector<uint8_t> expected(file.begin() + 4, file.begin() + 8);
    std::vector<uint8_t> data(file.begin() + 8, file.end());
    data.resize((data.size() + 47) / 48 * 48, 0xFF);
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_TRUE(std::vector<uint8_t>(mcu.begin(), mcu.end()) == expected) << "mcu.bin differs from the file";
    uint8_t checksum = 0x12;
    for (size_t i = 8; i < file.size(); ++i) checksum ^= file[i];
    char text[8];
    std::snprintf(text, sizeof text, "%02X\n", checksum);
    EXPECT_EQ(childproc::ReadText(out / "checksum.txt"), text);
  }
  {
    e2e::Step step(s, "08-close");
    ASSERT_TRUE(s.Click(layout::FormControl(form::kClose).Center()));
    int status = -1;
    ASSERT_TRUE(s.WaitForAppExit(std::chrono::seconds(20), &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The language it ended in (switched twice: the one it started in) and
    // the folder of the PC file.
    const std::string settings = s.SettingsText();
    const std::string language = std::string(GetParam().name) == "zh" ? "Chinese" : "English";
    EXPECT_NE(settings.find("Language=" + language), std::string::npos) << settings;
    EXPECT_NE(settings.find(pcFolder.string()), std::string::npos) << settings;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TuningJobTest,
                         ::testing::Values(Language{"en", "en_US.UTF-8"}, Language{"zh", "zh_CN.UTF-8"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
