// The mixing matrix in the main view, driven with QTest events: its place in
// the page container and its columns' rectangles, the Mixer button bringing
// it to the front and back, a column press making its output current with
// the strips following, the strips' mix-input switches and the matrix rows
// reaching each other, speaker-type defaults, reloads, Tab, the language
// switch and shots of the form with the matrix in front.
#include <QTest>
#include <mutex>

#include "AppTestSupport.h"
#include "logic/FormLayout.h"
#include "logic/TarvexDoc.h"
#include "controls/fields/NumEdit.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/EnTabCtrl.h"
#include "link/WindowMessages.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "pages/input/matrix/MixInPutCom.h"
#include "pages/input/matrix/RouteMixCom.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

using apptest::AppFixture;

class ViewMatrixTest : public AppFixture {
 protected:
  // The program's window up and active, so that presses focus fields.
  void StartShown() {
    ASSERT_TRUE(Start());
    frame()->show();
    QApplication::setActiveWindow(frame());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
  }
  CMixInPutCom* Matrix() const { return view()->Matrix(); }
  CRouteMixCom* Col(int i) const { return Matrix()->Column(i); }
  CKTV_OutData* Out(int i) const { return app->Doc()->Tree().GetOutData(i); }
  void MixerButton() { QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton); }
  // The notices column -> page -> view are queued, one hop each.
  void Idle() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
  }
  void ExpectRow(int c, int r, int v) {
    SCOPED_TRACE("column " + std::to_string(c) + " row " + std::to_string(r));
    EXPECT_EQ(Col(c)->Edit(r)->text().toStdString(), std::to_string(v));
    EXPECT_EQ(Col(c)->Slider(r)->GetModeValue(), v);
    EXPECT_EQ(Col(c)->Switch(r)->GetCheck(), v != 0);
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    EXPECT_EQ(Out(c)->GetMixLevel(r - 1), v);
  }
};

TEST_F(ViewMatrixTest, TheMatrixLiesHiddenOverThePageContainerAndItsColumnRectsReachTheView) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Matrix(), nullptr);
  EXPECT_EQ(Matrix()->parentWidget(), view()->PageContainer());
  EXPECT_EQ(Matrix()->pos(), QPoint(0, 0));
  EXPECT_TRUE(Matrix()->isHidden());
  const int xs[12] = {107, 205, 302, 400, 497, 595, 692, 790, 887, 985, 1082, 1179};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(view()->ColumnRect(i), (matrixtable::Rect{xs[i], 4, xs[i] + 92, 445}));
    EXPECT_EQ(Col(i)->geometry(), QRect(xs[i], 4, 92, 441));
  }
}

TEST_F(ViewMatrixTest, MixerButtonTwiceShowsTheMatrixThenTheOutputPageAgain) {
  StartShown();
  MixerButton();
  EXPECT_TRUE(Matrix()->isVisible());
  EXPECT_FALSE(view()->OutputPage()->isVisible());
  MixerButton();
  EXPECT_FALSE(Matrix()->isVisible());
  EXPECT_TRUE(view()->OutputPage()->isVisible());
  EXPECT_FALSE(view()->Bit(form::kPageSwap)->GetCheck());
}

TEST_F(ViewMatrixTest, APressInAnotherColumnMakesItsOutputCurrentAndTheStripsFollow) {
  StartShown();
  MixerButton();
  g_LinkGroup[9] = g_LinkGroup[6].load();
  ASSERT_EQ(g_CurOutput, 0);
  QTest::mouseClick(Col(6)->Edit(5), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(wt::WaitUntil([&] { return g_CurOutput == 6 && Matrix()->HighlightRow() == 5; }));
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(view()->Strip(i)->IsSelected(), i == 6 || i == 9);
    EXPECT_EQ(Col(i)->IsCurrentSkin(), i == 6);
    EXPECT_EQ(Col(i)->BackgroundFace(), i == 6 ? 1172u : 995u);
    // Every column wears fader faces again, not only the new group's.
    EXPECT_TRUE(Col(i)->Slider(1)->ChannelLoaded());
    EXPECT_TRUE(Col(i)->Slider(16)->ThumbLoaded());
  }
  // A press in the current column keeps the highlight.
  QTest::mouseClick(Col(6)->Switch(2), Qt::LeftButton);
  Idle();
  EXPECT_EQ(Matrix()->HighlightRow(), 5);
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_TRUE(apptest::LocksFree());
}

TEST_F(ViewMatrixTest, AStripsMixInputSwitchAndTheMatrixRowFollowEachOther) {
  StartShown();
  MixerButton();
  Out(2)->SetMixLevel(4, 0);
  view()->RefreshStrips();
  ExpectRow(2, 5, 0);
  COutRoute_Dlg* strip = view()->Strip(2);
  EXPECT_EQ(strip->GetMix(4), 0);

  // The strip on: the row at 100 (nothing remembered); off: 0, 100 kept.
  strip->OnMixClicked(4);
  Idle();
  ExpectRow(2, 5, 100);
  strip->OnMixClicked(4);
  Idle();
  ExpectRow(2, 5, 0);
  EXPECT_EQ(Col(2)->Logic().RememberedLevel(5), 100);

  // The row's own switch: the strip follows.
  g_CurOutput = 2;
  QTest::mouseClick(Col(2)->Switch(5), Qt::LeftButton);
  Idle();
  ExpectRow(2, 5, 100);
  EXPECT_EQ(strip->GetMix(4), 1);
  QTest::mouseClick(Col(2)->Switch(5), Qt::LeftButton);
  Idle();
  EXPECT_EQ(strip->GetMix(4), 0);
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_TRUE(apptest::LocksFree());
}

TEST_F(ViewMatrixTest, SpeakerTypeDefaultsReachTheColumnAndTheStripsSwitches) {
  ASSERT_TRUE(Start());
  for (int k = 0; k < 16; ++k) Out(3)->SetMixLevel(k, 37);
  view()->RefreshStrips();
  for (unsigned type : {7u, 22u}) {
    SCOPED_TRACE(type);
    uint8_t levels[16];
    ASSERT_TRUE(SpeakerTypeMixLevels(type, levels));
    view()->PostViewMessage(UM_MIX_COLUMN_DEFAULTS, uintptr_t{3}, static_cast<intptr_t>(type));
    Idle();
    for (int r = 1; r <= 16; ++r) {
      ExpectRow(3, r, levels[r - 1]);
      EXPECT_EQ(view()->Strip(3)->GetMix(r - 1), levels[r - 1] != 0);
    }
  }
  // A code above 30 keeps every row, a row switched off stays off.
  const int row1 = Out(3)->GetMixLevel(0);
  view()->PostViewMessage(UM_MIX_COLUMN_DEFAULTS, uintptr_t{3}, 31);
  Idle();
  ExpectRow(3, 1, row1);
}

TEST_F(ViewMatrixTest, RefreshStripsShowsTheTreesLevelsWithoutAsking) {
  ASSERT_TRUE(Start());
  Out(5)->SetMixLevel(0, 0);
  Out(5)->SetMixLevel(1, 57);
  Out(5)->SetMixLevel(2, 100);
  Out(5)->SetMixLevel(3, 150);
  view()->RefreshStrips();
  ExpectRow(5, 1, 0);
  ExpectRow(5, 2, 57);
  ExpectRow(5, 3, 100);
  EXPECT_EQ(Col(5)->Edit(4)->text(), "100");
  EXPECT_TRUE(Col(5)->Switch(4)->GetCheck());
  EXPECT_EQ(Out(5)->GetMixLevel(3), 150) << "the tree keeps the device's byte";
  EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(ViewMatrixTest, TabAfterTypingInAMatrixEditCommitsItAndTouchesNoOutputValue) {
  StartShown();
  MixerButton();
  ASSERT_EQ(g_CurPage, 1);
  const int gain = Out(0)->GetGain();
  CNumEdit* edit = Col(0)->Edit(9);
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(wt::WaitUntil([&] { return edit->hasFocus(); }));
  edit->selectAll();
  QTest::keyClicks(edit, "57");
  QTest::keyClick(edit, Qt::Key_Tab);
  Idle();
  EXPECT_EQ(Out(0)->GetMixLevel(8), 57);
  EXPECT_EQ(view()->Strip(0)->GetMix(8), 1);
  EXPECT_EQ(Out(0)->GetGain(), gain);
  // The focus stayed in the matrix, not in a field of the hidden page.
  QWidget* focus = QApplication::focusWidget();
  EXPECT_FALSE(focus && view()->OutputPage()->isAncestorOf(focus));
}

TEST_F(ViewMatrixTest, TheLanguageSwitchChangesTheRowTips) {
  ASSERT_TRUE(Start());
  const QString english = Col(0)->Edit(11)->toolTip();
  view()->SwitchLanguage(1);
  const QString chinese = Col(0)->Edit(11)->toolTip();
  EXPECT_NE(english, chinese);
  EXPECT_EQ(chinese, QStringLiteral("低电平-L"));
  view()->SwitchLanguage(1);
  EXPECT_EQ(Col(0)->Edit(11)->toolTip(), english);
}

TEST_F(ViewMatrixTest, ShotsOfTheFormWithTheMatrixInFront) {
  StartShown();
  MixerButton();
  for (int i = 0; i < 12; ++i)
    for (int k = 0; k < 16; ++k) Out(i)->SetMixLevel(k, (k % 3) == 0 ? 0 : (k % 3) == 1 ? 57 : 100);
  view()->RefreshStrips();
  view()->PostViewMessage(UM_STRIP_SELECT, uintptr_t{3}, 0);
  Idle();
  Matrix()->OnHighlightRow(9);
  ASSERT_EQ(g_CurOutput, 3);
  for (bool chinese : {false, true}) {
    if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
    Idle();
    const QImage shot = shots::Grab(frame());
    shots::Save(frame(), QString("app/window_matrix_%1").arg(chinese ? "zh" : "en"));
    // Row 9's label is red, at the matrix's place on the form.
    const QPoint matrixAt = Matrix()->mapTo(frame(), QPoint(0, 0));
    EXPECT_TRUE(wt::HasNear(shot, QRect(matrixAt + QPoint(12, matrixtable::LabelY(9)), QSize(60, 18)),
                            wt::Rgb(254, 0, 0), 30));
  }
}

}  // namespace
