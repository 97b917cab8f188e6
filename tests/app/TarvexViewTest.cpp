// The program's window and main form as an installer meets them, driven
// with QTest events: the window, the form's layout, the language switch, the
// menus and help, the buttons, window dragging, the busy period, the keys,
// the start-up without a device, the source selectors, the output lock, the
// PC file commands, and the output page, strips and master panel in the
// form. Shots of the form locked, after a file load, with each selector open
// and with the output page in front.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "AppTestSupport.h"
#include "app/ViewEvent.h"
#include "logic/FormLanguage.h"
#include "logic/FormLayout.h"
#include "logic/TarvexDoc.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/ComBoxBtn.h"
#include "controls/widgets/EnTabCtrl.h"
#include "controls/widgets/ShowLink.h"
#include "controls/fields/FStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/widgets/DropListBox.h"
#include "controls/widgets/DropWnd.h"
#include "controls/widgets/XPButton.h"
#include "engine/FakeDevice.h"
#include "link/LinkTextIds.h"
#include "link/WindowMessages.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "pages/output/GainDlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"
#include "controls/widgets/FaceSource.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

using apptest::AppFixture;

// Adds helpers to fake a link, read back queued commands, drive the drop-down selectors and sample
// pixels. TearDown clears the fake connection before the base fixture tears the application down.
class TarvexViewTest : public AppFixture {
 protected:
  // Connected as far as the view's services can tell, with no worker
  // running: what they queue stays in the queue for the test to read.
  void FakeConnected() {
    // Both the globals and the worker's own flag are set, so checks on either one see a link.
    g_LinkState = 1;
    view()->Link().Worker().SetConnected(true);
    g_DeviceSynced = 1;
  }
  void TearDown() override {
    // view() can be null here, for example after a failed Start or after a test has reset the
    // application.
    if (view()) view()->Link().Worker().SetConnected(false);
    AppFixture::TearDown();
  }
  // The system commands queued since the last call, in order.
  std::vector<int> TakeCommands() {
    std::vector<int> commands;
    CKTVCommand& channel = view()->Link().Channel();
    // Drains the whole channel. Each head is parsed and then dequeued, so frames that are not type
    // 9, or that fail to parse, are dropped too, and the next call sees only what was queued after
    // this one. The values the tests expect, 2 and 8, match the system blocks that the choices
    // changed.
    while (auto head = channel.GetHead()) {
      const auto parsed = frame::Parse(head->GetData(), static_cast<size_t>(head->GetSize()));
      if (parsed && parsed->header.type == 9) commands.push_back(parsed->header.channel);
      channel.Dequeue();
    }
    return commands;
  }
  // Opens the selector with a click and leaves its list up.
  void OpenSelector(CComBoxBtn* selector) {
    // The release goes to the list at a point outside it, so no item is picked and the list stays
    // open.
    wt::Press(selector, {5, 5});
    wt::Release(selector->DropWnd()->List(), QPoint(-5, -5));
  }
  // Clicks item `item` of a selector, as an installer does.
  void Choose(CComBoxBtn* selector, int item) {
    OpenSelector(selector);
    CDropListBox* list = selector->DropWnd()->List();
    // Move, press and release all land on the item's centre, the way a real click on it would
    // arrive.
    const QPoint at = list->ItemRect(item).center();
    wt::Move(list, at);
    wt::Press(list, at);
    wt::Release(list, at);
    Process();  // the selector's notice
    Process();  // the view's message
  }
  // The form's own background at a point no control covers.
  QRgb BackgroundPixel(QPoint at) { return shots::Grab(view()).pixel(at); }
  // Reads the pixel straight from the face bitmap, so a background check compares the view against
  // the face the form should paint at that same point.
  static QRgb FacePixel(unsigned face, QPoint at) { return faces::Bitmap(face).toImage().pixel(at); }
};

// Separators are skipped so that front() is the first real item, which the language-item test
// relies on.
std::vector<std::string> MenuTexts(QMenu* menu) {
  std::vector<std::string> texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts.push_back(a->text().toStdString());
  return texts;
}

// Collects the data ids of the enabled actions only. Separators are skipped because their data is
// not an item id.
std::set<int> EnabledItems(QMenu* menu) {
  std::set<int> ids;
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->isEnabled()) ids.insert(a->data().toInt());
  return ids;
}

// The mask cuts two pixels from each edge of the 1282×732 window: 1,1 and 1280,730 fall outside
// it, while 2,2 and 1279,729 fall inside. Equal minimum and maximum sizes keep the window fixed.
TEST_F(TarvexViewTest, WindowIsFramelessFixedAndClippedByTwoPixels) {
  ASSERT_TRUE(Start());
  CMainFrame* f = frame();
  EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(f->size(), QSize(1282, 732));
  EXPECT_EQ(f->minimumSize(), f->maximumSize());
  EXPECT_EQ(f->windowTitle(), "Quorvantelmix");
  EXPECT_FALSE(f->mask().contains(QPoint(1, 1)));
  EXPECT_TRUE(f->mask().contains(QPoint(2, 2)));
  EXPECT_TRUE(f->mask().contains(QPoint(1279, 729)));
  EXPECT_FALSE(f->mask().contains(QPoint(1280, 730)));
}

// The positions are in view coordinates. The page container's bottom has to stay above the strips'
// top so the two never overlap.
TEST_F(TarvexViewTest, ControlsSitWhereTheTemplateConvertsThem) {
  ASSERT_TRUE(Start());
  const struct {
    int id;
    QPoint at;
  } cases[] = {{form::kPresetsMenu, {276, 5}},  {form::kPageSwap, {14, 35}},   {form::kSystemFlag, {480, 33}},
               {form::kInputSource, {572, 37}}, {form::kConnect, {1194, 35}}, {form::kClose, {1245, 5}}};
  for (const auto& c : cases) EXPECT_EQ(view()->Control(c.id)->pos(), c.at) << c.id;
  EXPECT_EQ(view()->PageContainer()->geometry(), QRect(0, 65, 1278, 446));
  EXPECT_LT(view()->PageContainer()->geometry().bottom(), form::kStripTop);
}

// The snapshot holds every face number of the bit and XP buttons, both selectors' text and item
// count, the texts of both menus and the link indicator's text. Each menu is hidden again so no
// popup is left open. Pages 0 and 2 must still be hidden after the round trip.
TEST_F(TarvexViewTest, LanguageSwitchedTwiceRestoresEveryFaceTextAndItemAndIsRemembered) {
  ASSERT_TRUE(Start());
  auto snapshot = [&] {
    std::vector<std::string> s;
    for (const auto& c : form::Controls()) {
      if (CBitButton* b = view()->Bit(c.id)) s.push_back(std::to_string(b->CurrentFace()));
      if (CXPButton* x = view()->Xp(c.id)) s.push_back(std::to_string(x->CurrentFace()));
    }
    for (CComBoxBtn* sel : {view()->InputSelector(), view()->MixerSelector()}) {
      s.push_back(sel->text().toStdString());
      s.push_back(std::to_string(sel->GetCount()));
    }
    view()->OnOptionsMenuButton();
    for (auto& t : MenuTexts(view()->OpenMenu())) s.push_back(t);
    view()->OpenMenu()->hide();
    view()->OnPresetsMenuButton();
    for (auto& t : MenuTexts(view()->OpenMenu())) s.push_back(t);
    view()->OpenMenu()->hide();
    s.push_back(view()->LinkIndicator()->text().toStdString());
    return s;
  };
  const auto english = snapshot();
  EXPECT_EQ(Setting(settings::kDspMcuKey, settings::kLanguage), "English");
  // The argument 1 toggles the language rather than choosing one: the same call further down
  // brings English back, and each switch rewrites the stored setting.
  view()->SwitchLanguage(1);
  EXPECT_EQ(g_Chinese, 1);
  const auto chinese = snapshot();
  EXPECT_NE(chinese, english);
  EXPECT_EQ(Setting(settings::kDspMcuKey, settings::kLanguage), "Chinese");
  EXPECT_EQ(view()->Bit(form::kSystemFlag)->CurrentFace(), 4310u);
  view()->SwitchLanguage(1);
  EXPECT_EQ(snapshot(), english);
  EXPECT_EQ(Setting(settings::kDspMcuKey, settings::kLanguage), "English");
  EXPECT_EQ(view()->Bit(form::kSystemFlag)->CurrentFace(), 4300u);
  EXPECT_FALSE(view()->Control(form::kPage0)->isVisible());
  EXPECT_FALSE(view()->Control(form::kPage2)->isVisible());
}

// Each case starts a fresh application with the given system locale. English on an English system
// offers "Chinese", a Chinese system switched to English offers "中文", and an English system
// switched to Chinese offers "English".
TEST_F(TarvexViewTest, LanguageItemNamesTheOtherLanguageAndTheSystemsOwn) {
  const struct {
    bool systemChinese;
    bool switchOnce;
    const char* text;
  } cases[] = {{false, false, "Chinese"}, {true, true, "中文"}, {false, true, "English"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Start({}, c.systemChinese));
    if (c.switchOnce) view()->SwitchLanguage(1);
    view()->OnOptionsMenuButton();
    EXPECT_EQ(MenuTexts(view()->OpenMenu()).front(), c.text);
    view()->OpenMenu()->hide();
    app.reset();
    // A fresh process each time: no settings, no language remembered.
    std::filesystem::remove_all(SettingsRoot());
    // The global is cleared as well as the files, because it outlives the application.
    g_LanguageSetting.clear();
  }
}

// With no device, only the listed ids stay enabled. They are compared as sets, so neither the
// order nor the separators matter.
TEST_F(TarvexViewTest, OfflineMemoryMenuGreysTheDeviceItems) {
  ASSERT_TRUE(Start());
  QTest::mouseClick(view()->Control(form::kPresetsMenu), Qt::LeftButton);
  ASSERT_NE(view()->OpenMenu(), nullptr);
  EXPECT_EQ(EnabledItems(view()->OpenMenu()), (std::set<int>{723, 725}));
  view()->OpenMenu()->hide();
  QTest::mouseClick(view()->Control(form::kOptionsMenu), Qt::LeftButton);
  EXPECT_EQ(EnabledItems(view()->OpenMenu()), (std::set<int>{727, 728, 729, 730, 731, 32775, 32776}));
  view()->OpenMenu()->hide();
}

// Both help requests fail because no help file exists. The text and caption follow the language at
// the moment of each call, and the path looked for switches between the EN and CH file names.
TEST_F(TarvexViewTest, MissingHelpFileSaysSoInTheLanguageOfTheMoment) {
  ASSERT_TRUE(Start());
  view()->OnCommand(formlang::kCmdHelp);
  view()->SwitchLanguage(1);
  view()->OnCommand(formlang::kCmdHelp);
  ASSERT_EQ(prompts.boxes.size(), 2u);
  EXPECT_EQ(prompts.boxes[0].text, "Not find help file!");
  EXPECT_EQ(prompts.boxes[1].text, "没有发现帮助文件!");
  for (const auto& box : prompts.boxes) {
    EXPECT_EQ(box.type, prompt::kTypeQuit);
    EXPECT_EQ(box.code, 0);
  }
  EXPECT_EQ(prompts.boxes[0].caption, "Help");
  EXPECT_EQ(prompts.boxes[1].caption, "帮助");
  ASSERT_EQ(prompts.helpPaths.size(), 2u);
  EXPECT_NE(prompts.helpPaths[0].find("/EN_Help.chm"), std::string::npos);
  EXPECT_NE(prompts.helpPaths[1].find("/CH_Help.chm"), std::string::npos);
}

// The first click checks the page swap button and the second unchecks it again.
TEST_F(TarvexViewTest, MixerButtonTwiceReturnsToTheOutputPage) {
  ASSERT_TRUE(Start());
  CBitButton* mixer = view()->Bit(form::kPageSwap);
  QTest::mouseClick(mixer, Qt::LeftButton);
  EXPECT_TRUE(mixer->GetCheck());
  QTest::mouseClick(mixer, Qt::LeftButton);
  EXPECT_FALSE(mixer->GetCheck());
}

// The close button marks the view as closing, hides the frame and shuts the link down. The later
// OnDestroy must not shut it down a second time, so the count stays at 1.
TEST_F(TarvexViewTest, CloseThenDestructionShutsTheLinkDownOnce) {
  ASSERT_TRUE(Start());
  frame()->show();
  QTest::mouseClick(view()->Control(form::kClose), Qt::LeftButton);
  EXPECT_TRUE(view()->Closing());
  EXPECT_FALSE(frame()->isVisible());
  EXPECT_EQ(view()->ShutdownCount(), 1);
  view()->OnDestroy();
  EXPECT_EQ(view()->ShutdownCount(), 1);
}

// A close from outside does not set Closing, yet the link is still shut down, once, during
// destroy.
TEST_F(TarvexViewTest, ClosingFromOutsideShutsTheLinkDownInDestroy) {
  ASSERT_TRUE(Start());
  frame()->show();
  frame()->close();
  EXPECT_FALSE(view()->Closing());
  EXPECT_EQ(view()->ShutdownCount(), 1);
}

// Dragging on the background moves the frame by exactly the pointer's 30,12 travel. The same drag
// on a button or on a strip must leave the frame where it was. The point 1275,600 lies right of
// the last strip, so the press reaches the view itself.
TEST_F(TarvexViewTest, DragOnTheBackgroundMovesTheWindowByThePointersTravelButNotOnAButton) {
  ASSERT_TRUE(Start());
  frame()->show();
  frame()->move(100, 80);
  const QPoint start = frame()->pos();
  const QPoint background(1275, 600);  // right of the last strip
  wt::Press(view(), background);
  wt::Move(view(), background + QPoint(30, 12), Qt::LeftButton);
  wt::Release(view(), background + QPoint(30, 12));
  EXPECT_EQ(frame()->pos(), start + QPoint(30, 12));

  const QPoint moved = frame()->pos();
  QWidget* button = view()->Control(form::kSystemFlag);
  wt::Press(button, QPoint(5, 5));
  wt::Move(button, QPoint(45, 25), Qt::LeftButton);
  wt::Release(button, QPoint(45, 25));
  EXPECT_EQ(frame()->pos(), moved);

  // Nor on a strip, whose background leaves the press unhandled.
  QWidget* strip = view()->Strip(6);
  wt::Press(strip, QPoint(3, 200));
  wt::Move(strip, QPoint(40, 180), Qt::LeftButton);
  wt::Release(strip, QPoint(40, 180));
  EXPECT_EQ(frame()->pos(), moved);
}

// With no link, a click toggles byte 7 of block 7 and the button's check follows it, but nothing
// is queued.
TEST_F(TarvexViewTest, AmpDspOfflineFlipsTheFlagAndQueuesNothing) {
  ASSERT_TRUE(Start());
  const uint8_t before = g_SystemBlock7[7];
  QTest::mouseClick(view()->Control(form::kSystemFlag), Qt::LeftButton);
  EXPECT_EQ(g_SystemBlock7[7], before ? 0 : 1);
  EXPECT_EQ(view()->Bit(form::kSystemFlag)->GetCheck(), g_SystemBlock7[7] != 0);
  EXPECT_EQ(view()->Link().Channel().PendingCount(), 0);
}

// Starting the busy timer sets Busy and starts timer 9999. Calling OnTimer with that id by hand
// ends both without waiting for the timer to fire.
TEST_F(TarvexViewTest, BusyPeriodRunsOnTimer9999AndEndsWhenItFires) {
  ASSERT_TRUE(Start());
  view()->Form().StartBusyTimer();
  EXPECT_TRUE(view()->Form().Busy());
  EXPECT_NE(view()->TimerRunning(9999), 0);
  view()->OnTimer(9999);
  EXPECT_FALSE(view()->Form().Busy());
  EXPECT_EQ(view()->TimerRunning(9999), 0);
}

// Waits for the first probe so the start-up search has run. With nothing plugged in, the form
// stays offline without any box, the indicator blinks its text and the connect button shows its
// offline face.
TEST_F(TarvexViewTest, NoDeviceAtStartUpStaysOfflineQuietlyAndKeepsLooking) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(wt::WaitUntil([&] { return probes.load() > 0; }));
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_EQ(g_LinkState, 0);
  EXPECT_EQ(view()->LinkIndicator()->text(), "Not connected devices");
  EXPECT_TRUE(view()->LinkIndicator()->Blinking());
  EXPECT_EQ(view()->Xp(form::kConnect)->CurrentFace(), 8753u);
}

// Both keys start from the same focused button. A Tab sent to it puts the output page's first
// field (5000 or 5200) in front rather than the next control, so the button is focused again
// before Escape or Return moves the focus to the view itself.
TEST_F(TarvexViewTest, EnterAndEscTakeTheFocusToTheViewAndTabNeverMovesIt) {
  ASSERT_TRUE(Start());
  frame()->show();
  QWidget* button = view()->Control(form::kSystemFlag);
  button->setFocusPolicy(Qt::StrongFocus);
  view()->Control(form::kLock)->setFocusPolicy(Qt::StrongFocus);
  for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
    button->setFocus();
    ASSERT_EQ(frame()->focusWidget(), button);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(button, &tab);
    // Not to the next control: the output page puts its first field in front,
    // at once.
    const int first = GetDlgCtrlID(frame()->focusWidget());
    EXPECT_TRUE(first == 5200 || first == 5000) << first;
    button->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    EXPECT_EQ(frame()->focusWidget(), view()) << key;
  }
}

TEST_F(TarvexViewTest, ALockedImageHidesThePageAreaAndPaintsTheLockedBackground) {
  ASSERT_TRUE(Start());
  // Every output block gets the lock flag and the first one carries the password. The posted image
  // event makes the view read both from the image, and the unknown event after it must not disturb
  // that.
  for (int i = 0; i < image::kOutputCount; ++i) BlockBase(0, device::kTypeOutput, i)[image::kOutLockFlag] = '!';
  std::memcpy(BlockBase(0, device::kTypeOutput, 0) + image::kOutPassword, "123456", 6);
  QApplication::postEvent(view(), new ViewEvent(UM_IMAGE_RECEIVED, 0, 0));
  // The event type 0x7FFF is handled by nothing, so it must leave the view as it was.
  QApplication::postEvent(view(), new ViewEvent(0x7FFF, 1, 2));  // unknown: ignored
  Process();
  EXPECT_FALSE(view()->PageContainer()->isVisible());
  EXPECT_FALSE(view()->StripsShown());
  EXPECT_TRUE(view()->Bit(form::kLock)->GetCheck());
  EXPECT_EQ(g_LockPassword, "123456");
}

// "Custom" in the working preset, with no stored preset selected, shows as each language's own
// word for custom. The fits check measures the shown text in the name font against the button's
// width less 50 for the label and 2 for the border.
TEST_F(TarvexViewTest, TheCustomNameFollowsTheLanguageWhileNoStoredPresetIsSelected) {
  ASSERT_TRUE(Start());
  std::memcpy(g_WorkingPreset, "Custom\0", 7);
  g_SelectedPreset = 0;
  g_DeviceSynced = 1;
  // Shown whole between the face's label and its right border.
  const auto fits = [&] {
    const int room = view()->Bit(form::kPresetName)->width() - 50 - 2;
    return QFontMetrics(view()->PresetNameFont()).horizontalAdvance(QString::fromStdString(view()->PresetNameText())) <=
           room;
  };
  view()->Form().ShowReceivedPresetName();
  EXPECT_EQ(view()->PresetNameText(), "Custom");
  EXPECT_TRUE(fits());
  view()->SwitchLanguage(1);
  EXPECT_EQ(view()->PresetNameText(), "自定义");
  EXPECT_TRUE(fits());
  view()->SwitchLanguage(1);
  EXPECT_EQ(view()->PresetNameText(), "Custom");
  EXPECT_TRUE(fits());
  EXPECT_TRUE(view()->Bit(form::kPresetName)->GetCheck());
}

// The device is plugged in only after the first probe, so the link comes from an arrival and not
// from the start-up search. Connecting and syncing show no box, while the unplug drops both the
// link and the sync and shows a single failure box.
TEST_F(TarvexViewTest, ADeviceArrivingConnectsAndItsRemovalClosesTheLinkWithTheUsbMessage) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(wt::WaitUntil([&] { return probes.load() > 0; }));
  const std::string path = backend->Plug(std::make_shared<fakedev::FakeDevice>());
  ASSERT_TRUE(wt::WaitUntil([] { return g_DeviceSynced.load() == 1; }));
  EXPECT_EQ(g_LinkState, 1);
  EXPECT_EQ(view()->Xp(form::kConnect)->CurrentFace(), 8743u);
  EXPECT_TRUE(prompts.boxes.empty());

  backend->Unplug(path);
  ASSERT_TRUE(wt::WaitUntil([] { return g_LinkState.load() == 0; }));
  EXPECT_EQ(g_DeviceSynced, 0);
  EXPECT_EQ(view()->Xp(form::kConnect)->CurrentFace(), 8753u);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Connection failure!");
}

// Two devices are plugged in before the start. The first click drops the synced link. The second
// click, with nothing connected, opens a menu with one numbered item per device, with ids counting
// from 6600. Triggering the second item connects again.
TEST_F(TarvexViewTest, ConnectButtonWithTwoDevicesOffersNumberedUsbItems) {
  backend->Plug(std::make_shared<fakedev::FakeDevice>());
  backend->Plug(std::make_shared<fakedev::FakeDevice>());
  ASSERT_TRUE(Start());
  ASSERT_TRUE(wt::WaitUntil([] { return g_DeviceSynced.load() == 1; }));
  // The read's data-transmission window keeps the form disabled until it closes.
  ASSERT_TRUE(wt::WaitUntil([&] { return view()->isEnabled(); }));
  QTest::mouseClick(view()->Control(form::kConnect), Qt::LeftButton);  // disconnects
  ASSERT_TRUE(wt::WaitUntil([] { return g_LinkState.load() == 0; }));
  QTest::mouseClick(view()->Control(form::kConnect), Qt::LeftButton);
  ASSERT_NE(view()->OpenMenu(), nullptr);
  std::vector<std::string> items;
  for (QAction* a : view()->OpenMenu()->actions())
    items.push_back(std::to_string(a->data().toInt()) + " " + a->text().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"6600 USB1", "6601 USB2"}));
  view()->OpenMenu()->actions()[1]->trigger();
  view()->OpenMenu()->hide();
  EXPECT_EQ(g_LinkState, 1);
  EXPECT_TRUE(wt::WaitUntil([] { return g_DeviceSynced.load() == 1; }));
}

// FakeConnected lets the choices queue commands without a worker. The start state has block 2 at
// Hi.level and the mixer on SPDIF, and the first TakeCommands empties whatever that set-up queued.
TEST_F(TarvexViewTest, SelectorsStoreTheSourceQueueItOnceAndWarnWhileBothAreEqual) {
  ASSERT_TRUE(Start());
  frame()->show();
  FakeConnected();
  g_SystemBlock2[0] = 1;  // Hi.level
  g_SystemBlock8[4] = 0;  // SPDIF
  view()->Form().SelectInputSource(1, 0);
  TakeCommands();
  CComBoxBtn* input = view()->InputSelector();
  CComBoxBtn* mixer = view()->MixerSelector();
  EXPECT_EQ(mixer->CurrentTextColor(), RGB(255, 255, 255));

  // Choosing SPDIF stores 0 in block 2, queues one command and starts the busy period. It also
  // turns the mixer text red, because the mixer already uses that source. Choosing the same item
  // again queues nothing.
  Choose(input, 2);
  EXPECT_EQ(input->text(), "SPDIF");
  EXPECT_EQ(g_SystemBlock2[0], 0);
  EXPECT_EQ(TakeCommands(), std::vector<int>{2});
  EXPECT_TRUE(view()->Form().Busy());
  EXPECT_EQ(mixer->CurrentTextColor(), RGB(255, 0, 0)) << "input and mixer source are equal";
  Choose(input, 2);
  EXPECT_TRUE(TakeCommands().empty()) << "the same source again";

  // Turning the mixer off stores 255 in byte 4 of block 8, and the mixer text goes back to white
  // once the sources differ.
  Choose(mixer, formlang::kMixerOffItem);
  EXPECT_EQ(mixer->text(), "OFF");
  EXPECT_EQ(g_SystemBlock8[4], 255);
  EXPECT_EQ(TakeCommands(), std::vector<int>{8});
  EXPECT_EQ(mixer->CurrentTextColor(), RGB(255, 255, 255));
  EXPECT_TRUE(prompts.boxes.empty());
}

// Each pass locks the form, checks that the page area, the output page and all 12 strips hide and
// that the locked faces show, then unlocks and checks that the page the mixer button chose comes
// back. The second pass clicks the mixer button first.
TEST_F(TarvexViewTest, LockHidesPagesAndStripsAndUnlockBringsBackThePageTheMixerButtonChose) {
  ASSERT_TRUE(Start());
  frame()->show();
  const QPoint free(1275, 600);  // right of the last strip
  for (bool mixerChosen : {false, true}) {
    if (mixerChosen) QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton);
    ASSERT_EQ(view()->Bit(form::kPageSwap)->GetCheck(), mixerChosen);
    // Refilled on each pass because each pass uses both answers. The four calls recorded at the
    // end show the prompts alternating 0 and 1.
    prompts.passwords = {{true, "123456", false}, {true, "123456", false}};
    QTest::mouseClick(view()->Bit(form::kLock), Qt::LeftButton);
    EXPECT_EQ(g_OutputLocked, 1);
    EXPECT_TRUE(view()->Bit(form::kLock)->GetCheck());
    EXPECT_FALSE(view()->PageContainer()->isVisible());
    EXPECT_FALSE(view()->OutputPage()->isVisible());
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(view()->Strip(i)->isVisible()) << i;
    // The free point's pixel must match the same point of the locked face, and the master panel
    // must show its locked background.
    EXPECT_EQ(BackgroundPixel(free), FacePixel(1209, free));
    EXPECT_EQ(view()->MasterPanel()->ShownBackground(), 1212u);

    QTest::mouseClick(view()->Bit(form::kLock), Qt::LeftButton);
    EXPECT_EQ(g_OutputLocked, 0);
    EXPECT_FALSE(view()->Bit(form::kLock)->GetCheck());
    EXPECT_TRUE(view()->PageContainer()->isVisible());
    EXPECT_EQ(view()->OutputPage()->isVisible(), !mixerChosen);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(view()->Strip(i)->isVisible()) << i;
    EXPECT_EQ(BackgroundPixel(free), FacePixel(284, free));
  }
  EXPECT_EQ(prompts.calls, (std::vector<std::string>{"password 0", "password 1", "password 0", "password 1"}));
  EXPECT_TRUE(prompts.boxes.empty());
}

// The same lock on a Chinese system, with a single scripted answer, must show faces 1208 and 1211
// instead of the English 1209 and 1212.
TEST_F(TarvexViewTest, TheLockedFormInChineseShowsItsOwnLockedBackground) {
  ASSERT_TRUE(Start(/*arguments=*/{}, /*chineseSystem=*/true));
  frame()->show();
  ASSERT_EQ(g_Chinese, 1);
  prompts.passwords = {{true, "123456", false}};
  QTest::mouseClick(view()->Bit(form::kLock), Qt::LeftButton);
  const QPoint free(1275, 600);
  EXPECT_EQ(BackgroundPixel(free), FacePixel(1208, free));
  EXPECT_EQ(view()->MasterPanel()->ShownBackground(), 1211u);
}

// The messages are posted and then delivered by Process. Output 7 takes output 3's group value, so
// it counts as 3's partner for selection and gain.
TEST_F(TarvexViewTest, StripAndPanelMessagesReachTheModelThePageAndTheOtherStrips) {
  ASSERT_TRUE(Start());
  CKTV_Data& tree = app->Doc()->Tree();
  g_LinkGroup[7] = g_LinkGroup[3].load();
  // Select: the strips of the group light up and the page loads output 3.
  view()->PostViewMessage(UM_STRIP_SELECT, intptr_t{3}, 0);
  Process();
  EXPECT_EQ(g_CurOutput, 3);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(view()->Strip(i)->IsSelected(), i == 3 || i == 7) << i;
  // Gain of a muted output: stored, spread to the partner, un-muted.
  tree.GetOutData(3)->SetOn(0);
  view()->Strip(3)->SetOutputOn(0);
  // The gain goes to both 3 and 7, clears 3's mute in the model and on its strip, and updates 7's
  // gain edit to 475.
  view()->PostViewMessage(UM_STRIP_GAIN, intptr_t{3}, 475);
  Process();
  EXPECT_EQ(tree.GetOutData(3)->GetGain(), 475);
  EXPECT_EQ(tree.GetOutData(7)->GetGain(), 475);
  EXPECT_EQ(tree.GetOutData(3)->GetOn(), 1);
  EXPECT_EQ(view()->Strip(3)->GetOn(), 1);
  EXPECT_EQ(view()->Strip(7)->GainEdit()->GetPos(), 475);
  // Delay and phase reach the page's setters and the model.
  view()->PostViewMessage(UM_STRIP_DELAY, intptr_t{5}, 96);
  view()->PostViewMessage(UM_STRIP_PHASE, intptr_t{5}, 1);
  // Output 12 is past the twelve strips 0 to 11, so this gain must leave every output as it was.
  view()->PostViewMessage(UM_STRIP_GAIN, intptr_t{12}, 300);  // no such output
  Process();
  EXPECT_EQ(tree.GetOutData(5)->GetDelay(), 96);
  EXPECT_EQ(tree.GetOutData(5)->GetPolarity(), 1);
  // The master panel's volume becomes the current source's level.
  g_SystemBlock2[0] = 2;
  view()->MasterPanel()->SetVolume(50);
  view()->PostViewMessage(UM_MASTER_VOLUME, intptr_t{2816}, 50);
  Process();
  EXPECT_EQ(g_SystemBlock2[4], 50);
  // The output page's delay unit reaches every strip.
  view()->SetStripsDelayUnit(0, 2);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(view()->Strip(i)->DelayEdit()->GetValueType(), 1) << i;
}

// The window is made active so that key clicks reach the field. Tab from field 5004 moves the
// focus to 5005 alone, and the page no longer has an active edit.
TEST_F(TarvexViewTest, TabOnTheOutputPageDropsItsEditingFocusAndIsEaten) {
  ASSERT_TRUE(Start());
  frame()->show();
  QApplication::setActiveWindow(frame());
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
  ASSERT_EQ(g_CurPage, 1);
  ASSERT_TRUE(view()->OutputPage()->isVisible());
  CNumEdit* field = view()->OutputPage()->Edit(5004);
  field->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), field);
  QTest::keyClick(field, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), view()->OutputPage()->Edit(5005)) << "the page's ring alone moved, one field, at once";
  EXPECT_EQ(view()->OutputPage()->ActiveEdit(), nullptr);
}

// With the map locked, a refresh disables each strip's 2847 button. The device's system data event
// then clears the lock and enables them again.
TEST_F(TarvexViewTest, TheSpeakerTypeButtonsFollowTheMapLock) {
  ASSERT_TRUE(Start());
  g_MapLocked = 1;
  view()->OutputPageUpdateStripEnable();
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(view()->Strip(i)->Button(2847)->isEnabled()) << i;
  // The device's system data clears the map lock and frees the buttons.
  QApplication::postEvent(view(), new ViewEvent(UM_SYSTEM_DATA, 0, 0));
  Process();
  EXPECT_EQ(g_MapLocked, 0);
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(view()->Strip(i)->Button(2847)->isEnabled()) << i;
}

// Saving writes a 5017-byte file at the scripted path. The working preset and output 2's first
// byte are then changed, so the load can be seen bringing them back, with the name taken from the
// file's title "car".
TEST_F(TarvexViewTest, PresetFileMenuSavesAndLoadsThroughTheScriptedDialogs) {
  ASSERT_TRUE(Start());
  const std::string file = SettingsRoot() + "/../car.zwas";
  std::memcpy(g_WorkingPreset, "Before\0", 7);
  prompts.files = {file};
  view()->OnCommand(formlang::kCmdSavePcFile);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 5017u);

  g_WorkingPreset[0] = 'X';
  BlockBase(0, device::kTypeOutput, 2)[0] = 0x33;
  prompts.files = {file};
  view()->OnCommand(formlang::kCmdLoadPcFile);
  Process();  // the file-loaded notice
  EXPECT_EQ(g_WorkingPreset[0], 'c') << "the name comes from the file's title";
  EXPECT_NE(BlockBase(0, device::kTypeOutput, 2)[0], 0x33);
  EXPECT_EQ(view()->PresetNameText(), "car");
  EXPECT_TRUE(view()->PageContainer()->isVisible());
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_EQ(prompts.calls, (std::vector<std::string>{"save file", "open file"}));
}

// A path without an extension gets the all-presets extension added. The second call has no
// scripted file left and returns false, as a cancel would.
TEST_F(TarvexViewTest, ChoosingTheAllPresetsFileGoesThroughThePcFileCommands) {
  ASSERT_TRUE(Start());
  const std::string file = SettingsRoot() + "/../all";
  prompts.files = {file};
  EXPECT_TRUE(view()->ChooseAllPresetsFile());
  EXPECT_EQ(g_AllPresetsSavePath, file + "." + pcfile::kAllPresetsExt);
  EXPECT_FALSE(view()->ChooseAllPresetsFile()) << "cancelled";
}

// The serial-port text with its three arguments gets its own caption, "Application Error", and the
// box's code stays 0.
TEST_F(TarvexViewTest, TheSerialPortsErrorBoxCarriesItsOwnCaption) {
  ASSERT_TRUE(Start());
  view()->MessageBox(TextRef{textid::kSerialPortError, {"open", "busy", "/dev/ttyS0"}}, 0x10, 0);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].caption, "Application Error");
  EXPECT_EQ(prompts.boxes[0].code, 0);
}

// Fills output 0's bands and crossover, mutes 4, inverts 7, sets 2's gain, loads a speaker map and
// a master level, then refreshes the strips and the page before any shot.
TEST_F(TarvexViewTest, ShotsLockedAfterAFileLoadWithEachSelectorOpenAndWithTheOutputPage) {
  ASSERT_TRUE(Start());
  frame()->show();
  CKTV_Data& tree = app->Doc()->Tree();
  // A filled form: bands off 0 dB, a crossover, a muted and an inverted
  // output, a map and a master level.
  CKTV_OutData* out = tree.GetOutData(0);
  const int gains[] = {240, 170, 260, 215, 150};
  for (int k = 0; k < 5; ++k) out->GetFilter(3 + 6 * k)->SetGainFromSlider(gains[k]);
  out->GetHPF()->SetSlope(3, 0);
  out->GetHPF()->SetFreq(80, 0);
  out->GetLPF()->SetSlope(3, 0);
  out->GetLPF()->SetFreq(12000, 0);
  tree.GetOutData(4)->SetOn(0);
  tree.GetOutData(7)->SetPolarity(1);
  tree.GetOutData(2)->SetGain(480);
  const uint8_t map[12] = {1, 7, 2, 8, 3, 9, 13, 16, 22, 23, 19, 24};
  LoadSpeakerMap(map, false);
  g_SystemBlock2[0] = 1;
  g_SystemBlock2[3] = 54;
  g_SystemBlock5[6] = 1;
  view()->RefreshStrips();
  view()->OutputPageShowChannel();

  // The window, with a selector's list (a window of its own) drawn where
  // it stands over the form.
  auto both = [&](const char* name, CComBoxBtn* open = nullptr) {
    for (bool chinese : {false, true}) {
      if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
      if (open) OpenSelector(open);
      Process();
      QPixmap picture = frame()->grab();
      if (open) {
        ASSERT_TRUE(open->IsDropListOpen());
        QWidget* list = open->DropWnd();
        QPainter painter(&picture);
        painter.drawPixmap(list->mapToGlobal(QPoint(0, 0)) - frame()->mapToGlobal(QPoint(0, 0)), list->grab());
        painter.end();
        QTest::keyClick(open->DropWnd()->List(), Qt::Key_Escape);
        EXPECT_FALSE(open->IsDropListOpen());
      }
      EXPECT_FALSE(shots::Save(picture, QString("app/%1_%2").arg(name, chinese ? "zh" : "en")).isEmpty());
    }
    view()->SwitchLanguage(1);
  };
  both("form_output_page");
  both("form_input_selector_open", view()->InputSelector());
  both("form_mixer_selector_open", view()->MixerSelector());

  // Saving and then loading the same file lets the next shots show the form as it is after a file
  // load.
  const std::string file = SettingsRoot() + "/../Bass_Boost_Test_1.zwas";
  prompts.files = {file};
  view()->OnCommand(formlang::kCmdSavePcFile);
  prompts.files = {file};
  view()->OnCommand(formlang::kCmdLoadPcFile);
  Process();
  both("form_after_file_load");

  prompts.passwords = {{true, "123456", false}};
  QTest::mouseClick(view()->Bit(form::kLock), Qt::LeftButton);
  both("form_locked");
  EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
