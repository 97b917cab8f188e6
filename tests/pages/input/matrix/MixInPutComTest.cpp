#include "pages/input/matrix/MixInPutCom.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/fields/FieldPrompt.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/FaceSource.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/LinkTables.h"
#include "model/ProcessState.h"
#include "pages/input/matrix/MatrixViewStandIn.h"
#include "pages/input/matrix/RouteMixCom.h"
#include "pages/input/matrix/core/MatrixTable.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "support/FaderLook.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

using namespace matrixtest;

namespace {

class MixInPutComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every prompt is answered 1 and its text kept, so a prompt cannot block the test, and
    // TearDown still reports it.
    fieldprompt::SetMessageBoxHook([this](const QString& text, int, int) {
      prompts.push_back(text.toStdString());
      return 1;
    });
    tree.BindAsDocumentTree();
    g_DeviceSynced = 1;
    // Output 3 is current by default; tests that need another current output set g_CurOutput and
    // call UpdateSkins themselves.
    g_CurOutput = 3;
    window.resize(1282, 460);
    page = new CMixInPutCom(&window);
    page->move(1, 4);
    view.page = page;
    // Building the columns reports each column's rectangle to the owner through SetColumnRect,
    // which fills view.rects for the first test.
    page->CreateColumns(&view, &tree);
    window.show();
    QApplication::setActiveWindow(&window);
    // Type needs an active window, because it asserts that a click gave the edit keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void TearDown() override {
    EXPECT_TRUE(prompts.empty()) << "the matrix never asks";
    // Recorder::Note sets lockHeld when any owner call arrived while another thread could not take
    // both locks.
    EXPECT_FALSE(view.lockHeld);
    EXPECT_TRUE(LocksFree());
  }
  CRouteMixCom* Col(int i) { return page->Column(i); }
  CKTV_OutData* Out(int i) { return tree.GetOutData(i); }
  // Events run twice, so work queued while the first pass runs is also done before the test checks
  // anything.
  void Idle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }
  void SetTree(int output, const std::vector<int>& levels) {
    // Index k is the zero-based mix input that row k+1 shows; inputs past the given list are set
    // to 0.
    for (int k = 0; k < 16; ++k) Out(output)->SetMixLevel(k, k < static_cast<int>(levels.size()) ? levels[k] : 0);
    // Clearing both dirty marks means a later dirty check sees only what the page itself did.
    Out(output)->SetMixGroup1Dirty(0);
    Out(output)->SetMixGroup2Dirty(0);
  }
  // Row r of column c shows v on all four controls.
  void ExpectRow(int c, int r, int v) {
    SCOPED_TRACE("column " + std::to_string(c) + " row " + std::to_string(r));
    EXPECT_EQ(Col(c)->Edit(r)->text().toStdString(), std::to_string(v));
    EXPECT_EQ(Col(c)->Spin(r)->GetPos(), v);
    EXPECT_EQ(Col(c)->Slider(r)->GetModeValue(), v);
    // The switch is expected on exactly when the level is non-zero.
    EXPECT_EQ(Col(c)->Switch(r)->GetCheck(), v != 0);
  }
  void Type(CNumEdit* edit, const char* text) {
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    Idle();
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, text);
    // Tab moves focus out of the field; after it the tests find the typed value applied.
    QTest::keyClick(edit, Qt::Key_Tab);
    Idle();
  }

  std::vector<std::string> prompts;
  CKTV_Data tree;
  QWidget window;
  CMixInPutCom* page = nullptr;
  ViewStandIn view;
};

}  // namespace

TEST_F(MixInPutComTest, ColumnsSitOnThePageAndTheViewHasTheirRectangles) {
  // Steps of 97 or 98 pixels; each column is 92 wide and 441 high from y 4, so the view's
  // rectangle ends at x+92 and 445.
  const int x[12] = {107, 205, 302, 400, 497, 595, 692, 790, 887, 985, 1082, 1179};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(Col(i)->geometry(), QRect(x[i], 4, 92, 441)) << i;
    EXPECT_EQ(view.rects[i], (matrixtable::Rect{x[i], 4, x[i] + 92, 445}));
    EXPECT_EQ(Col(i)->Output(), i);
  }
  // The last column ends at 1179+92 = 1271, inside the page's 1280 width.
  EXPECT_EQ(page->size(), QSize(1280, 449));
}

// The four paths of a row through the real controls, with and without a
// synchronised device.
TEST_F(MixInPutComTest, TypedStepSlidAndSwitchedLevelsReachEverything) {
  // The same four paths run twice; the dirty mark is expected to equal synced, so an offline edit
  // marks no group.
  for (int synced : {1, 0}) {
    SCOPED_TRACE(synced ? "synced" : "offline");
    g_DeviceSynced = synced;
    SetTree(3, {});
    // Reloading from the zeroed tree shows 0 on every row of column 3 before each pass.
    page->ReloadLevels();
    CRouteMixCom* c = Col(3);

    Type(c->Edit(9), "57");
    ExpectRow(3, 9, 57);
    // Row 9 holds mix input 8, which belongs to group 2, so only group 2 may be marked.
    EXPECT_EQ(Out(3)->GetMixLevel(8), 57);
    EXPECT_EQ(Out(3)->IsMixGroup2Dirty(), synced);
    EXPECT_EQ(Out(3)->IsMixGroup1Dirty(), 0);
    EXPECT_EQ(page->HighlightRow(), 9);
    EXPECT_TRUE((view.strip[{3, 8}]));

    QTest::mouseClick(c->Edit(1), Qt::LeftButton, {}, QPoint(5, 5));
    Idle();
    // The highlight is set to 9 after the click, so the check below sees only what the Up step
    // did.
    page->OnHighlightRow(9);
    // Row 1 was 0 after the reload, so one Up step gives 1.
    QTest::keyClick(c->Edit(1), Qt::Key_Up);
    Idle();
    ExpectRow(3, 1, 1);
    EXPECT_EQ(page->HighlightRow(), 9) << "a step leaves the highlight";
    EXPECT_TRUE((view.strip[{3, 0}]));

    CBitmapSlider* s = c->Slider(8);
    const QPoint thumb = s->ThumbRect().center();
    QTest::mousePress(s, Qt::LeftButton, {}, thumb);
    wt::Move(s, thumb + QPoint(20, 0), Qt::LeftButton);
    QTest::mouseRelease(s, Qt::LeftButton, {}, thumb + QPoint(20, 0));
    Idle();
    // The level a 20-pixel drag reaches is read back from the tree rather than predicted; it only
    // has to be above 0.
    const int slid = Out(3)->GetMixLevel(7);
    EXPECT_GT(slid, 0);
    ExpectRow(3, 8, slid);
    // Row 8 holds mix input 7, the last input of group 1.
    EXPECT_EQ(Out(3)->IsMixGroup1Dirty(), synced);
    EXPECT_EQ(page->HighlightRow(), 8);

    QTest::mouseClick(c->Switch(9), Qt::LeftButton);
    Idle();
    ExpectRow(3, 9, 0);
    // Switching off shows 0 everywhere while the column's logic keeps 57 for the next switch on.
    EXPECT_EQ(c->Logic().RememberedLevel(9), 57);
    EXPECT_FALSE((view.strip[{3, 8}]));
    EXPECT_EQ(page->HighlightRow(), 8) << "a switch leaves the highlight";
    QTest::mouseClick(c->Switch(9), Qt::LeftButton);
    Idle();
    ExpectRow(3, 9, 57);
    EXPECT_TRUE((view.strip[{3, 8}]));
    // Row 12 was 0, so there is nothing to restore and switching it on gives 100.
    QTest::mouseClick(c->Switch(12), Qt::LeftButton);
    Idle();
    ExpectRow(3, 12, 100);
    EXPECT_EQ(view.selects, 0) << "all in the current column";
  }
}

// A press in a column that is not current posts to the view; the queued select makes output 6
// current, then the highlight moves to the pressed edit's row 5.
TEST_F(MixInPutComTest, PressIntoAnotherColumnsEditMakesItCurrentThenHighlights) {
  g_CurOutput = 0;
  page->UpdateSkins();
  page->OnHighlightRow(2);
  QTest::mouseClick(Col(6)->Edit(5), Qt::LeftButton, {}, QPoint(5, 5));
  Idle();
  EXPECT_EQ(g_CurOutput, 6);
  EXPECT_EQ(page->HighlightRow(), 5);
  EXPECT_TRUE(Col(6)->IsCurrentSkin());
  EXPECT_FALSE(Col(0)->IsCurrentSkin());
  // A press in the current column keeps the highlight.
  QTest::mouseClick(Col(6), Qt::LeftButton, {}, QPoint(80, 437));
  Idle();
  EXPECT_EQ(page->HighlightRow(), 5);
  // Only the first press changed the current output.
  EXPECT_EQ(view.selects, 1);
}

// The press starts a drag on column 3 while output 0 is current; the reskin that the select causes
// must not drop the drag or unload the slider's faces.
TEST_F(MixInPutComTest, ADragBegunOnAnotherColumnSurvivesTheSwitchItCauses) {
  g_CurOutput = 0;
  page->UpdateSkins();
  CBitmapSlider* s = Col(3)->Slider(9);
  const QPoint thumb = s->ThumbRect().center();
  QTest::mousePress(s, Qt::LeftButton, {}, thumb);
  Idle();
  EXPECT_EQ(g_CurOutput, 3);
  EXPECT_TRUE(s->IsDragging());
  EXPECT_TRUE(s->ChannelLoaded() && s->ThumbLoaded());
  // 200 pixels past the thumb reaches the end, which is 100.
  wt::Move(s, thumb + QPoint(200, 0), Qt::LeftButton);
  QTest::mouseRelease(s, Qt::LeftButton, {}, thumb + QPoint(200, 0));
  Idle();
  ExpectRow(3, 9, 100);
  EXPECT_EQ(Out(3)->GetMixLevel(8), 100);
  EXPECT_EQ(page->HighlightRow(), 9);
}

// A tree level of 150 shows as 100 on every control, while the tree keeps 150, nothing is marked
// and nothing is posted.
TEST_F(MixInPutComTest, ReloadShowsTheTreeWithoutAskingAndKeepsIt) {
  SetTree(5, {0, 57, 100, 150});
  page->ReloadLevels();
  ExpectRow(5, 1, 0);
  ExpectRow(5, 2, 57);
  ExpectRow(5, 3, 100);
  ExpectRow(5, 4, 100);
  EXPECT_EQ(Out(5)->GetMixLevel(3), 150);
  EXPECT_EQ(Out(5)->IsMixGroup1Dirty(), 0);
  Idle();
  EXPECT_TRUE(view.calls.empty()) << "a reload posts nothing";
}

TEST_F(MixInPutComTest, DefaultsAndStripRelayReachTheColumn) {
  // Type 7 puts rows 2, 12, 14 and 16 of column 3 at 100 and all other rows at 0.
  page->ApplySpeakerTypeLevels(3, 7);
  for (int r = 1; r <= 16; ++r) ExpectRow(3, r, (r == 2 || r == 12 || r == 14 || r == 16) ? 100 : 0);
  QTest::mouseClick(Col(3)->Switch(2), Qt::LeftButton);
  Idle();
  // With row 2 switched off, type 31 leaves it at 0: types above 30 change nothing.
  page->ApplySpeakerTypeLevels(3, 31);
  ExpectRow(3, 2, 0);
  page->ApplySpeakerTypeLevels(4, 1);
  ExpectRow(3, 1, 0);  // another column's defaults
  // Mix input 10 is row 11; switching it on with nothing remembered gives 100, switching it off
  // keeps 100 remembered.
  page->OnStripMixInput(3, 10, true);
  ExpectRow(3, 11, 100);
  page->OnStripMixInput(3, 10, false);
  ExpectRow(3, 11, 0);
  EXPECT_EQ(Col(3)->Logic().RememberedLevel(11), 100);
  // Column 12 and mix input 16 lie outside 0..11 and 0..15; the test asks only that these calls
  // pass quietly before TearDown's checks.
  page->OnStripMixInput(12, 10, true);
  page->OnStripMixInput(3, 16, true);
}

// After the current output becomes 3 (linked with 7), column 3 alone wears
// the current faces, and every column has fader faces.
TEST_F(MixInPutComTest, SelectOutputReskinsEveryColumn) {
  g_CurOutput = 0;
  // Output 7 joins output 3's link group, yet only column 3 may wear the current faces.
  g_LinkGroup[7] = g_LinkGroup[3].load();
  view.SelectOutput(3);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("column " + std::to_string(i));
    const bool cur = i == 3;
    CRouteMixCom* c = Col(i);
    EXPECT_EQ(c->IsCurrentSkin(), cur);
    EXPECT_EQ(c->BackgroundFace(), cur ? 1172u : 995u);
    for (int r : {1, 11, 13, 16}) {
      EXPECT_TRUE(c->Slider(r)->ChannelLoaded());
      EXPECT_TRUE(c->Slider(r)->ThumbLoaded());
      const matrixtable::Rect place = matrixtable::Place(r).slider;
      EXPECT_EQ(c->Slider(r)->Geometry().channelWidth, place.right - place.left);
    }
    c->Switch(1)->SetCheck(false);
    EXPECT_EQ(c->Switch(1)->CurrentFace(), cur ? 1223u : 1220u);
    c->Switch(1)->SetCheck(true);
    EXPECT_EQ(c->Switch(1)->CurrentFace(), cur ? 1222u : 1219u);
    // The level text is white in the current column and grey in the others.
    EXPECT_EQ(c->Edit(1)->CtlColor().text, cur ? RGB(255, 255, 255) : RGB(128, 128, 128));
  }
  const int before = view.selects;
  // Selecting the output that is already current returns early, so selects does not grow.
  view.SelectOutput(3);
  EXPECT_EQ(view.selects, before);
  // Faces already worn are not loaded again.
  const int loads = Col(0)->Slider(1)->ThumbLoadCount();
  // Reskinning with the faces already worn must not load the thumb again.
  page->UpdateSkins();
  EXPECT_EQ(Col(0)->Slider(1)->ThumbLoadCount(), loads);
}

// An output switch changes the faces of two columns, the old current one
// and the new; the other ten keep theirs and are not drawn again.
TEST_F(MixInPutComTest, SelectOutputDrawsOnlyTheColumnsItChanges) {
  // Pending paints from the set-up are done before the counters start, so only the switch's paints
  // are counted.
  Idle();
  wt::PaintCount oldColumn(Col(3)), newColumn(Col(5)), other(Col(7)), otherFader(Col(7)->Slider(1)),
      otherSwitch(Col(9)->Switch(16));
  view.SelectOutput(5);
  // Repaints arrive through the event loop, so the test waits for both changed columns before
  // checking that the others drew nothing.
  ASSERT_TRUE(wt::WaitUntil([&] { return oldColumn.Paints() > 0 && newColumn.Paints() > 0; }));
  Idle();
  EXPECT_EQ(other.Paints(), 0);
  EXPECT_EQ(otherFader.Paints(), 0);
  EXPECT_EQ(otherSwitch.Paints(), 0);
  EXPECT_TRUE(Col(5)->IsCurrentSkin());
  EXPECT_FALSE(Col(3)->IsCurrentSkin());
  EXPECT_TRUE(Col(7)->Slider(1)->ChannelLoaded() && Col(7)->Slider(1)->ThumbLoaded());
}

// The page and its columns draw their faces rectangle by rectangle when
// only parts of them are dirty: what the screen shows after such partial
// paints is what a whole paint draws.
TEST_F(MixInPutComTest, PartialPaintsShowWhatAWholePaintDraws) {
  Idle();
  for (int c : {0, 4, 11})
    for (int r : {2, 9, 15}) Col(c)->Slider(r)->update();
  page->OnHighlightRow(6);
  page->RepaintColumn(8);
  Idle();
  // The screen grab shows what the partial paints left; the widget grab renders the whole window
  // afresh.
  const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), whole.size());
  EXPECT_TRUE(shown == whole);
}

TEST_F(MixInPutComTest, LabelsShowTheHighlightedRowInRed) {
  const QRgb grey = wt::Rgb(156, 156, 156), red = wt::Rgb(254, 0, 0);
  // The label strip is the 107 pixels left of the first column.
  auto labels = [&] { return shots::Grab(page).copy(0, 0, 107, 449); };
  page->OnHighlightRow(0);
  QImage img = labels();
  EXPECT_FALSE(wt::HasNear(img, img.rect(), red, 30));
  EXPECT_TRUE(wt::HasNear(img, QRect(12, 422, 90, 20), grey, 20));
  page->OnHighlightRow(16);
  img = labels();
  // The whole of "Bluetooth-R", its tail included.
  const int right = 12 + QFontMetrics(g_MixerFont15).horizontalAdvance(QStringLiteral("Bluetooth-R"));
  EXPECT_TRUE(wt::HasNear(img, QRect(12, 422, 20, 20), red, 30));
  EXPECT_TRUE(wt::HasNear(img, QRect(right - 6, 422, 6, 20), red, 30));
  EXPECT_FALSE(wt::HasNear(img, QRect(12, 422, 90, 20), grey, 10));
  // The label just above row 16's label stays free of red.
  EXPECT_FALSE(wt::HasNear(img, QRect(12, 398, 90, 20), red, 30));
  page->OnHighlightRow(17);
  page->OnHighlightRow(-1);
  // Rows 17 and -1 are ignored, leaving row 16 highlighted.
  EXPECT_EQ(page->HighlightRow(), 16);
}

TEST_F(MixInPutComTest, LanguageChangesLabelsAndTipsNotTheBackground) {
  const QImage en = shots::Grab(page);
  EXPECT_EQ(Col(0)->Edit(15)->toolTip(), QStringLiteral("Bluetooth-L"));
  language::Apply(true);
  page->UpdateTips();
  const QImage zh = shots::Grab(page);
  EXPECT_EQ(Col(0)->Edit(15)->toolTip(), QString::fromUtf8("蓝牙-L"));
  EXPECT_EQ(Col(0)->Slider(1)->toolTip(), QString::fromUtf8("高电平1"));
  EXPECT_NE(en.copy(0, 0, 107, 449), zh.copy(0, 0, 107, 449));
  // Only the label strip may differ between the languages; the columns and background from x 110
  // stay the same.
  EXPECT_EQ(en.copy(110, 0, 1100, 449), zh.copy(110, 0, 1100, 449)) << "columns and background stay";
  // The language is global state, so it is set back for the other tests.
  language::Apply(false);
}

TEST_F(MixInPutComTest, KeysMoveTheFocusToTheColumnAndNothingElse) {
  for (int i = 0; i < 12; ++i) SetTree(i, {});
  page->ReloadLevels();
  CNumEdit* e = Col(3)->Edit(4);
  // The typed Tab moves focus from the edit to its column, not to another column or control.
  Type(e, "33");
  EXPECT_TRUE(Col(3)->hasFocus());
  EXPECT_EQ(Out(3)->GetMixLevel(3), 33);
  // Every level of every output but output 3's mix input 3 stays 0.
  for (int i = 0; i < 12; ++i)
    for (int k = 0; k < 16; ++k) {
      const int expected = i == 3 && k == 3 ? 33 : 0;
      EXPECT_EQ(Out(i)->GetMixLevel(k), expected) << i << " " << k;
    }
  // Return and Escape also leave the focus on the column.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(e, key);
    EXPECT_TRUE(Col(3)->hasFocus());
  }
  view.calls.clear();
  QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, 5));
  Idle();
  // Posts caused by the click are cleared after Idle, so only what the copy and paste keys post is
  // checked.
  view.calls.clear();
  QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
  Idle();
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(MixInPutComTest, Shots) {
  for (bool zh : {false, true}) {
    language::Apply(zh);
    SetTree(3, {0, 57, 100, 0, 0, 0, 0, 0, 57, 0, 100});
    page->ReloadLevels();
    page->OnHighlightRow(9);
    shots::Save(page, zh ? "pages/matrix_zh" : "pages/matrix_en");
  }
  // The language is set back to English after both pictures.
  language::Apply(false);
}

// What an installer sees of the faders, in both languages, at their least,
// middle and greatest level in the current column and in the others: no
// pixel of the skin's key colour, every fader whole inside its column and
// its thumb on its groove.
TEST_F(MixInPutComTest, FadersShowWholeOnTheirGroovesWithoutTheSkinsKeyColour) {
  int keyPixels = 0;
  std::vector<std::string> faults;
  for (bool zh : {false, true}) {
    language::Apply(zh);
    for (int level : {0, 50, 100}) {
      // Column 3 is current and column 2 is not, so each level is seen on both skins.
      for (int c : {2, 3}) SetTree(c, std::vector<int>(16, level));
      page->ReloadLevels();
      Idle();
      const int keys = faderlook::KeyPixels(page->grab().toImage());
      keyPixels += keys;
      EXPECT_EQ(keys, 0) << "key-coloured pixels at level " << level << (zh ? " zh" : " en");
      for (int c : {2, 3})
        for (int r = 1; r <= 16; ++r)
          for (const std::string& f :
               faderlook::Faults(*Col(c)->Slider(r), *Col(c),
                                 "column " + std::to_string(c) + " row " + std::to_string(r)))
            faults.push_back(f);
    }
  }
  language::Apply(false);
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  // Faults are gathered across both languages and all three levels and reported together in one
  // message.
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
  EXPECT_EQ(keyPixels, 0);
}

// The rounded row switches lie on the dark columns: past their corners the
// column's own face shows, never the light dialog colour, checked or not,
// current column or not.
TEST_F(MixInPutComTest, SwitchCornersShowTheDarkColumn) {
  SetTree(2, {0, 57, 0, 100});
  SetTree(3, {0, 57, 0, 100});
  page->ReloadLevels();
  Idle();
  int light = 0;
  for (int c : {2, 3}) {
    const QImage img = Col(c)->grab().toImage();
    const QImage back = faces::Bitmap(Col(c)->BackgroundFace()).toImage();
    for (int r = 1; r <= 4; ++r) {
      // The switch's geometry is in column coordinates, which is how the column grab and its
      // background bitmap are both indexed.
      const QRect b = Col(c)->Switch(r)->geometry();
      for (QPoint p : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()}) {
        // A corner pixel counts as the column only if it equals the background bitmap's pixel at
        // the same point.
        const bool column = wt::Pixel(img, p.x(), p.y()) == wt::Pixel(back, p.x(), p.y());
        if (!column) ++light;
        EXPECT_TRUE(column) << "column " << c << " row " << r << " corner " << p.x() << "," << p.y()
                            << " grey " << qGray(img.pixel(p));
      }
    }
  }
  EXPECT_EQ(light, 0);
}

// The matrix shows the tree, not the image: an offline edit (never sent,
// never written to the image) and the lock reset's defaults survive a
// reload, where the image's bytes would bring back other levels.
TEST_F(MixInPutComTest, ReloadShowsTheTreeNotTheImage) {
  g_DeviceSynced = 0;
  // Offline, the typed level goes into the tree without marking a group.
  Type(Col(3)->Edit(2), "42");
  ASSERT_EQ(Out(3)->GetMixLevel(1), 42);
  page->ReloadLevels();
  ExpectRow(3, 2, 42);
  EXPECT_EQ(Out(3)->IsMixGroup1Dirty(), 0) << "offline: nothing to send";
  // The unlock with reset gives output 0 the defaults of its type 6.
  SetTree(0, {100, 100, 100, 100});
  // Type 6 sets output 0's rows again over the earlier 100s; the reload then shows row 1 at 100
  // and row 3 at 0, as the tree now holds.
  page->ApplySpeakerTypeLevels(0, 6);
  page->ReloadLevels();
  ExpectRow(0, 1, 100);
  ExpectRow(0, 3, 0);
}
