// The program's window and main form as an installer meets them, driven
// with QTest events: the window, the form's layout, the language switch, the
// menus and help, the buttons, window dragging, the busy period, the keys
// and the start-up without a device.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <cstring>
#include <set>

#include "AppTestSupport.h"
#include "app/ViewEvent.h"
#include "app/core/FormLanguage.h"
#include "app/core/FormLayout.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/ComBoxBtn.h"
#include "controls/widgets/EnTabCtrl.h"
#include "controls/widgets/ShowLink.h"
#include "controls/widgets/XPButton.h"
#include "engine/FakeDevice.h"
#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "support/WidgetTestUtil.h"

namespace {

using apptest::AppFixture;

class TarvexViewTest : public AppFixture {};

std::vector<std::string> MenuTexts(QMenu* menu) {
  std::vector<std::string> texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts.push_back(a->text().toStdString());
  return texts;
}

std::set<int> EnabledItems(QMenu* menu) {
  std::set<int> ids;
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->isEnabled()) ids.insert(a->data().toInt());
  return ids;
}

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

TEST_F(TarvexViewTest, ControlsSitWhereTheTemplateConvertsThem) {
  ASSERT_TRUE(Start());
  const struct {
    int id;
    QPoint at;
  } cases[] = {{form::kPresetsMenu, {161, 5}},  {form::kPageSwap, {14, 35}},   {form::kSystemFlag, {392, 33}},
               {form::kInputSource, {572, 37}}, {form::kConnect, {1194, 35}}, {form::kClose, {1245, 5}}};
  for (const auto& c : cases) EXPECT_EQ(view()->Control(c.id)->pos(), c.at) << c.id;
  EXPECT_EQ(view()->PageContainer()->geometry(), QRect(0, 65, 1278, 446));
  EXPECT_LT(view()->PageContainer()->geometry().bottom(), form::kStripTop);
}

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
    g_LanguageSetting.clear();
  }
}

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
  ASSERT_EQ(prompts.helpPaths.size(), 2u);
  EXPECT_NE(prompts.helpPaths[0].find("/EN_Help.chm"), std::string::npos);
  EXPECT_NE(prompts.helpPaths[1].find("/CH_Help.chm"), std::string::npos);
}

TEST_F(TarvexViewTest, MixerButtonTwiceReturnsToTheOutputPage) {
  ASSERT_TRUE(Start());
  CBitButton* mixer = view()->Bit(form::kPageSwap);
  QTest::mouseClick(mixer, Qt::LeftButton);
  EXPECT_TRUE(mixer->GetCheck());
  QTest::mouseClick(mixer, Qt::LeftButton);
  EXPECT_FALSE(mixer->GetCheck());
}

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

TEST_F(TarvexViewTest, ClosingFromOutsideShutsTheLinkDownInDestroy) {
  ASSERT_TRUE(Start());
  frame()->show();
  frame()->close();
  EXPECT_FALSE(view()->Closing());
  EXPECT_EQ(view()->ShutdownCount(), 1);
}

TEST_F(TarvexViewTest, DragOnTheBackgroundMovesTheWindowByThePointersTravelButNotOnAButton) {
  ASSERT_TRUE(Start());
  frame()->show();
  frame()->move(100, 80);
  const QPoint start = frame()->pos();
  const QPoint background(700, 550);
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
}

TEST_F(TarvexViewTest, AmpDspOfflineFlipsTheFlagAndQueuesNothing) {
  ASSERT_TRUE(Start());
  const uint8_t before = g_SystemBlock7[7];
  QTest::mouseClick(view()->Control(form::kSystemFlag), Qt::LeftButton);
  EXPECT_EQ(g_SystemBlock7[7], before ? 0 : 1);
  EXPECT_EQ(view()->Bit(form::kSystemFlag)->GetCheck(), g_SystemBlock7[7] != 0);
  EXPECT_EQ(view()->Link().Channel().GetQueueCount(), 0);
}

TEST_F(TarvexViewTest, BusyPeriodRunsOnTimer9999AndEndsWhenItFires) {
  ASSERT_TRUE(Start());
  view()->Form().StartBusyTimer();
  EXPECT_TRUE(view()->Form().Busy());
  EXPECT_NE(view()->TimerRunning(9999), 0);
  view()->OnTimer(9999);
  EXPECT_FALSE(view()->Form().Busy());
  EXPECT_EQ(view()->TimerRunning(9999), 0);
}

TEST_F(TarvexViewTest, NoDeviceAtStartUpStaysOfflineQuietlyAndKeepsLooking) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(wt::WaitUntil([&] { return probes.load() > 0; }));
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_EQ(g_LinkState, 0);
  EXPECT_EQ(view()->LinkIndicator()->text(), "Not connected devices");
  EXPECT_TRUE(view()->LinkIndicator()->Blinking());
  EXPECT_EQ(view()->Xp(form::kConnect)->CurrentFace(), 8753u);
}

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
    EXPECT_EQ(frame()->focusWidget(), button);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    EXPECT_EQ(frame()->focusWidget(), view()) << key;
  }
}

TEST_F(TarvexViewTest, ALockedImageHidesThePageAreaAndPaintsTheLockedBackground) {
  ASSERT_TRUE(Start());
  for (int i = 0; i < image::kOutputCount; ++i) BlockBase(0, device::kTypeOutput, i)[image::kOutLockFlag] = '!';
  std::memcpy(BlockBase(0, device::kTypeOutput, 0) + image::kOutPassword, "123456", 6);
  QApplication::postEvent(view(), new ViewEvent(UM_IMAGE_RECEIVED, 0, 0));
  QApplication::postEvent(view(), new ViewEvent(0x7FFF, 1, 2));  // unknown: ignored
  Process();
  EXPECT_FALSE(view()->PageContainer()->isVisible());
  EXPECT_FALSE(view()->StripsShown());
  EXPECT_TRUE(view()->Bit(form::kLock)->GetCheck());
  EXPECT_EQ(g_LockPassword, "123456");
}

TEST_F(TarvexViewTest, TheCustomNameFollowsTheLanguageWhileNoStoredPresetIsSelected) {
  ASSERT_TRUE(Start());
  std::memcpy(g_WorkingPreset, "Custom\0", 7);
  g_SelectedPreset = 0;
  g_DeviceSynced = 1;
  view()->Form().ShowReceivedPresetName();
  EXPECT_EQ(view()->PresetNameText(), "Custom");
  view()->SwitchLanguage(1);
  EXPECT_EQ(view()->PresetNameText(), "自定义");
  view()->SwitchLanguage(1);
  EXPECT_EQ(view()->PresetNameText(), "Custom");
  EXPECT_TRUE(view()->Bit(form::kPresetName)->GetCheck());
}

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

TEST_F(TarvexViewTest, ConnectButtonWithTwoDevicesOffersNumberedUsbItems) {
  backend->Plug(std::make_shared<fakedev::FakeDevice>());
  backend->Plug(std::make_shared<fakedev::FakeDevice>());
  ASSERT_TRUE(Start());
  ASSERT_TRUE(wt::WaitUntil([] { return g_DeviceSynced.load() == 1; }));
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

}  // namespace
