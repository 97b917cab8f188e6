// The speaker map through the main view as an installer meets it: a strip's
// speaker-type popup changes the table the other strips' popups show, the
// form's Link (1417) joins left and right on the fake device and parts them
// again, Reset output (2821) puts the default map on the device, and the
// form with the link active in both languages.
#include <QTest>

#include <array>
#include <cstring>
#include <map>
#include <mutex>

#include "AppTestSupport.h"
#include "logic/FormLayout.h"
#include "logic/TarvexDoc.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "engine/FakeDevice.h"
#include "link/KTVCommand.h"
#include "link/LinkController.h"
#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/SpeakerTypes.h"
#include "pages/output/DelayDlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"
#include "pages/output/OutputMap.h"
#include "pages/output/ReMap_Dlg.h"
#include "pages/output/SpeakerTypeMenu.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

using apptest::AppFixture;

constexpr int kTypeButton = 2847;

class ViewSpeakerMapTest : public AppFixture {
 protected:
  COutputDlg* Page() const { return view()->OutputPage(); }
  COutputMap* Map() const { return Page()->Map(); }
  CKTV_Data& Tree() { return app->Doc()->Tree(); }

  // Strip `output`'s popup answered with `code` (or closed when -1), as an
  // installer picks from it; the view's message is then handled.
  void ChooseType(int output, int code) {
    COutRoute_Dlg* strip = view()->Strip(output);
    strip->menuExec = [code](QMenu*, const QPoint&) { return code < 0 ? nullptr : speakermenu::Action(code); };
    QTest::mouseClick(strip->Button(kTypeButton), Qt::LeftButton);
    Process();
  }

  struct Item {
    bool checked;
    bool enabled;
  };
  // What strip `output`'s popup shows for each code, read while it is open.
  std::array<Item, speaker::kTypeCount> PopupOf(int output) {
    std::array<Item, speaker::kTypeCount> items{};
    COutRoute_Dlg* strip = view()->Strip(output);
    strip->menuExec = [&items](QMenu*, const QPoint&) -> QAction* {
      for (int c = 0; c < speaker::kTypeCount; ++c)
        items[c] = {speakermenu::Action(c)->isChecked(), speakermenu::Action(c)->isEnabled()};
      return nullptr;
    };
    QTest::mouseClick(strip->Button(kTypeButton), Qt::LeftButton);
    return items;
  }

  bool LockButtonsShow(bool checked) const {
    return Page()->Bit(4700)->GetCheck() == checked &&
           Page()->SidePanel()->Button(CDelayDlg::kMapLock)->GetCheck() == checked;
  }
  bool LinkButtonsShow(bool checked) const {
    return Page()->Bit(4701)->GetCheck() == checked &&
           Page()->SidePanel()->Button(CDelayDlg::kStereoLink)->GetCheck() == checked &&
           view()->GetCheck(form::kStereoLink) == checked;
  }
  // The buttons' own state: the view itself is greyed for a moment while
  // the device's image comes in.
  bool TypeButtonsEnabled(bool enabled) const {
    for (int i = 0; i < 12; ++i) {
      COutRoute_Dlg* strip = view()->Strip(i);
      if (strip->Button(kTypeButton)->isEnabledTo(strip) != enabled) return false;
    }
    return true;
  }
};

// ---- Popups -----------------------------------------------------------------------

struct PopupCase {
  const char* name;
  int output;  // the strip that chooses
  int code;    // what it chooses
  int viewer;  // the strip whose popup is read
  std::vector<std::pair<int, std::pair<bool, bool>>> expected;  // code -> checked, enabled
};

TEST_F(ViewSpeakerMapTest, PopupsFollowEachChangeFromTheStripThroughTheViewIntoTheTable) {
  const PopupCase cases[] = {
      // The default map: 6, 12, 15, 18, none x 6, 22, 23.
      {"strip 5 takes C-Tweeter", 4, 19, 5, {{19, {true, false}}, {20, {false, true}}, {21, {false, false}}}},
      {"strip 5 takes C-Full", 4, 21, 5, {{19, {false, false}}, {20, {false, false}}, {21, {true, false}}}},
      // FL-Full given up while FR-Full holds: only FL-Full comes free.
      {"strip 1 gives FL-Full up", 0, 0, 4, {{6, {false, true}}, {1, {false, false}}, {12, {true, false}}}},
      // One side of the subwoofer pair given up: the mono subwoofer stays
      // greyed while the other side holds.
      {"strip 11 gives L-Subwoofer up", 10, 0, 4, {{22, {false, true}}, {23, {true, false}}, {24, {false, false}}}},
  };
  ASSERT_TRUE(Start());
  for (const PopupCase& c : cases) {
    SCOPED_TRACE(c.name);
    const uint8_t defaults[12] = {6, 12, 15, 18, 0, 0, 0, 0, 0, 0, 22, 23};
    LoadSpeakerMap(defaults, false);
    ChooseType(c.output, c.code);
    EXPECT_EQ(SpeakerTypeTable[speaker::kMapOffset + c.output], c.code);
    {
      std::lock_guard<std::recursive_mutex> model(ModelMutex());
      EXPECT_EQ(c.output < 8 ? g_SystemBlock6[c.output] : g_SystemBlock7[c.output - 8], c.code);
    }
    uint8_t before[speaker::kTableSize];
    std::memcpy(before, SpeakerTypeTable, sizeof before);
    const auto items = PopupOf(c.viewer);
    for (const auto& [code, state] : c.expected) {
      EXPECT_EQ(items[code].checked, state.first) << "code " << code;
      EXPECT_EQ(items[code].enabled, state.second) << "code " << code;
    }
    // Reading a popup leaves the table as it found it.
    EXPECT_EQ(0, std::memcmp(before, SpeakerTypeTable, sizeof before));
  }
  EXPECT_TRUE(apptest::LocksFree());
}

// ---- Left/right link and reset on the fake device -------------------------------------

class ViewSpeakerMapDeviceTest : public ViewSpeakerMapTest {
 protected:
  void TearDown() override {
    if (view()) view()->Link().Worker().SetConnected(false);
    ViewSpeakerMapTest::TearDown();
  }
  // The program started and synchronised with a fresh device on USB.
  bool StartConnected() {
    if (!Start()) return false;
    device = std::make_shared<fakedev::FakeDevice>();
    backend->Plug(device);
    return wt::WaitUntil([] { return g_DeviceSynced.load() == 1; }) && Drain();
  }
  // Until everything queued is answered and the device has polled idle twice since.
  bool Drain() {
    const size_t mark = device->IdlePollCount();
    return wt::WaitUntil([&] { return view()->Link().Channel().PendingCount() == 0; }) &&
           wt::WaitUntil([&] { return device->IdlePollCount() > mark + 1; });
  }
  // Every output block and system blocks 6 and 7 on the device equal the image.
  void ExpectDeviceEqualsImage() {
    const fakedev::DeviceMemory m = device->Memory();
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    EXPECT_EQ(0, std::memcmp(m.system6.data(), g_SystemBlock6, 8));
    EXPECT_EQ(0, std::memcmp(m.system7.data(), g_SystemBlock7, 8));
    for (int o = 0; o < 12; ++o)
      EXPECT_EQ(0, std::memcmp(m.working.data() + image::kOutputOffset + image::kOutputSize * o,
                               g_WorkingPreset + image::kOutputOffset + image::kOutputSize * o,
                               image::kOutputSize))
          << "output " << o;
  }
  std::vector<uint8_t> DeviceOutput(int o) const {
    const fakedev::DeviceMemory m = device->Memory();
    const uint8_t* at = m.working.data() + image::kOutputOffset + image::kOutputSize * o;
    return {at, at + image::kOutputSize};
  }
  // A band gain typed on the output page for the current output.
  void EditBandGain(int band, int code) {
    Page()->Spin(5040 + band)->SetPos(code);
    Page()->OnBandGainChanged(band);
  }

  // No left/right link, no lock, every output alone, and the buttons say so.
  void ExpectUnlinkedAndUnlocked() const {
    EXPECT_EQ(g_LinkActive, 0);
    EXPECT_EQ(g_MapLocked, 0);
    for (int o = 0; o < 12; ++o) EXPECT_EQ(g_LinkGroup[o], o);
    EXPECT_TRUE(LockButtonsShow(false));
    EXPECT_TRUE(LinkButtonsShow(false));
    EXPECT_TRUE(TypeButtonsEnabled(true));
  }
  // The link's worker takes DeviceLock() for its polls now and then; a lock
  // the UI thread kept would never come free.
  static bool LocksFreeSoon() {
    return wt::WaitUntil([] { return apptest::LocksFree(); }, 2000);
  }

  std::shared_ptr<fakedev::FakeDevice> device;
};

struct OutputState {
  int band, gain, eqMode, threshold, attack, release, delay, polarity, on, type;
  uint8_t crossover[8];
  int mix[16];
};

OutputState StateOf(CKTV_OutData& out, int band) {
  OutputState s{};
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  s.band = out.GetFilter(band)->GetGainCode();
  s.gain = out.GetGain();
  s.eqMode = out.GetEqMode();
  s.threshold = out.GetThreshold();
  s.attack = out.GetAttack();
  s.release = out.GetRelease();
  s.delay = out.GetDelay();
  s.polarity = out.GetPolarity();
  s.on = out.GetOn();
  s.type = out.GetSpeakerType();
  out.GetCrossover(s.crossover);
  for (int k = 0; k < 16; ++k) s.mix[k] = out.GetMixLevel(k);
  return s;
}

TEST_F(ViewSpeakerMapDeviceTest, LinkJoinsLeftAndRightOnTheDeviceAndLinkAgainPartsThem) {
  ASSERT_TRUE(StartConnected());
  // The device comes with a map of its own; the installer restores the
  // default one first: 6, 12, 15, 18, none x 6, 22, 23.
  Map()->SetResetQuestion([] { return CReMap_Dlg::kDefault; });
  view()->OnCommand(form::kResetMap);
  constexpr int kBand = 6;
  const int pairs[3][2] = {{0, 1}, {2, 3}, {10, 11}};
  // The left sides differ from the right ones in everything the link copies
  // and everything it keeps.
  for (const auto& p : pairs) {
    CKTV_OutData* left = Tree().GetOutData(p[0]);
    CKTV_OutData* right = Tree().GetOutData(p[1]);
    left->GetFilter(kBand)->SetGainFromSlider(260 + p[0]);
    left->GetHPF()->SetSlope(3, 0);
    left->GetHPF()->SetFreq(90 + p[0], 0);
    left->SetGain(480 + p[0]);
    left->SetEqMode(1);
    left->SetThreshold(40 + p[0]);
    left->SetAttack(7);
    left->SetRelease(9);
    right->SetDelay(300 + p[1]);
    right->SetPolarity(1);
    right->SetOn(0);
    right->SetMixLevel(3, 100);
  }
  ASSERT_TRUE(Drain());
  std::map<int, OutputState> before;
  for (int o = 0; o < 12; ++o) before[o] = StateOf(*Tree().GetOutData(o), kBand);

  Map()->SetDirectionQuestion([] { return 0; });
  view()->OnCommand(form::kStereoLink);
  EXPECT_TRUE(LocksFreeSoon());
  ASSERT_TRUE(Drain());
  EXPECT_EQ(g_LinkActive, 1);
  EXPECT_EQ(g_MapLocked, 1);
  EXPECT_TRUE(LockButtonsShow(true));
  EXPECT_TRUE(LinkButtonsShow(true));
  EXPECT_TRUE(TypeButtonsEnabled(false));
  EXPECT_TRUE(prompts.boxes.empty());
  for (const auto& p : pairs) {
    SCOPED_TRACE(p[1]);
    const OutputState from = before[p[0]], was = before[p[1]];
    const OutputState now = StateOf(*Tree().GetOutData(p[1]), kBand);
    EXPECT_EQ(g_LinkGroup[p[1]], g_LinkGroup[p[0]]);
    EXPECT_EQ(now.band, from.band);
    EXPECT_EQ(0, std::memcmp(now.crossover, from.crossover, 8));
    EXPECT_EQ(now.gain, from.gain);
    EXPECT_EQ(now.eqMode, from.eqMode);
    EXPECT_EQ(now.threshold, from.threshold);
    EXPECT_EQ(now.attack, from.attack);
    EXPECT_EQ(now.release, from.release);
    EXPECT_EQ(now.delay, was.delay);
    EXPECT_EQ(now.polarity, was.polarity);
    EXPECT_EQ(now.on, was.on);
    EXPECT_EQ(now.type, was.type);
    EXPECT_EQ(0, std::memcmp(now.mix, was.mix, sizeof now.mix));
  }
  for (int o : {4, 5, 6, 7, 8, 9}) EXPECT_EQ(g_LinkGroup[o], o);
  ExpectDeviceEqualsImage();

  // A band typed on output 0 reaches output 1 only; on output 1, output 0.
  for (const auto& [edited, partner] : {std::pair{0, 1}, std::pair{1, 0}}) {
    SCOPED_TRACE(edited);
    view()->PostViewMessage(UM_STRIP_SELECT, intptr_t{edited}, 0);
    Process();
    ASSERT_EQ(g_CurOutput, edited);
    std::map<int, std::vector<uint8_t>> others;
    for (int o = 2; o < 12; ++o) others[o] = DeviceOutput(o);
    const int code = 150 + 20 * edited;
    EditBandGain(kBand, code);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Tree().GetOutData(partner)->GetFilter(kBand)->GetGainCode(), code);
    for (int o = 2; o < 12; ++o) EXPECT_EQ(DeviceOutput(o), others[o]) << "output " << o;
    ExpectDeviceEqualsImage();
  }

  view()->OnCommand(form::kStereoLink);
  EXPECT_TRUE(LocksFreeSoon());
  ExpectUnlinkedAndUnlocked();
  ASSERT_TRUE(Drain());
  ExpectDeviceEqualsImage();
}

TEST_F(ViewSpeakerMapDeviceTest, ALinkCancelledOrWithoutPairsChangesNothing) {
  ASSERT_TRUE(StartConnected());
  Tree().GetOutData(0)->SetGain(470);
  ASSERT_TRUE(Drain());
  const fakedev::DeviceMemory memory = device->Memory();
  const DeviceImageState image = g_DeviceImage;

  Map()->SetDirectionQuestion([] { return -1; });
  view()->OnCommand(form::kStereoLink);
  EXPECT_TRUE(LocksFreeSoon());
  ASSERT_TRUE(Drain());
  ExpectUnlinkedAndUnlocked();
  EXPECT_EQ(0, std::memcmp(&image, &g_DeviceImage, sizeof image));
  EXPECT_TRUE(device->Memory().working == memory.working);
  EXPECT_TRUE(prompts.boxes.empty());

  // No left/right pair in the map: refused with the box, in each language.
  const uint8_t none[12] = {19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24};
  LoadSpeakerMap(none, false);
  int asked = 0;
  Map()->SetDirectionQuestion([&asked] { return ++asked, 0; });
  for (bool chinese : {false, true}) {
    if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
    prompts.boxes.clear();
    view()->OnCommand(form::kStereoLink);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, chinese ? "没有左右通道可以联调!" : "No link L&R output !");
    EXPECT_EQ(prompts.boxes[0].code, chinese ? -2 : -3);
    EXPECT_EQ(g_LinkActive, 0);
    EXPECT_TRUE(LinkButtonsShow(false));
  }
  view()->SwitchLanguage(1);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(LocksFreeSoon());
}

TEST_F(ViewSpeakerMapDeviceTest, ResetOutputToDefaultPutsTheDefaultMapOnTheDevice) {
  ASSERT_TRUE(StartConnected());
  // Cleared first, so that the default changes every mapped output.
  Map()->SetResetQuestion([] { return CReMap_Dlg::kClear; });
  view()->OnCommand(form::kResetMap);
  ASSERT_TRUE(Drain());
  EXPECT_FALSE(AnyOutputMapped());
  const uint8_t zeros[8] = {};
  EXPECT_EQ(0, std::memcmp(device->Memory().system6.data(), zeros, 8));
  ExpectDeviceEqualsImage();

  Map()->SetResetQuestion([] { return CReMap_Dlg::kDefault; });
  view()->OnCommand(form::kResetMap);
  EXPECT_TRUE(LocksFreeSoon());
  ASSERT_TRUE(Drain());
  const fakedev::DeviceMemory m = device->Memory();
  const uint8_t block6[8] = {0x06, 0x0c, 0x0f, 0x12, 0, 0, 0, 0};
  const uint8_t block7[4] = {0x00, 0x00, 0x16, 0x17};
  EXPECT_EQ(0, std::memcmp(m.system6.data(), block6, 8));
  EXPECT_EQ(0, std::memcmp(m.system7.data(), block7, 4));
  // Every output block, its crossover group included, equals the image.
  ExpectDeviceEqualsImage();
  for (int o = 0; o < 12; ++o) EXPECT_EQ(view()->Strip(o)->IsSelected(), o == g_CurOutput) << o;
}

// ---- Shots --------------------------------------------------------------------------

TEST_F(ViewSpeakerMapTest, ShotsOfTheFormWithTheLeftRightLinkActive) {
  ASSERT_TRUE(Start());
  frame()->show();
  Map()->SetDirectionQuestion([] { return 0; });
  view()->OnCommand(form::kStereoLink);
  ASSERT_EQ(g_LinkActive, 1);
  Process();
  for (bool chinese : {false, true}) {
    if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
    Process();
    EXPECT_TRUE(view()->GetCheck(form::kStereoLink));
    EXPECT_FALSE(
        shots::Save(frame()->grab(), QString("app/form_stereo_link_%1").arg(chinese ? "zh" : "en")).isEmpty());
  }
  view()->SwitchLanguage(1);
}

}  // namespace
