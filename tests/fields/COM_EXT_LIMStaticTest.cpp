#include "controls/fields/COM_EXT_LIMStatic.h"

#include <QTest>
#include <gtest/gtest.h>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "support/ShotSheet.h"
#include "support/Shots.h"
#include "support/TextPaintRecorder.h"
#include "support/WidgetTestUtil.h"

namespace {

// The owners' set-up at 250 x 200: two spin-and-field pairs show the threshold.
struct LimiterTest : ::testing::Test {
  CKTV_Data root;
  QWidget host;
  CCOM_EXT_LIMStatic* lim = new CCOM_EXT_LIMStatic(&host);
  CNumEdit* editA = new CNumEdit(&host);
  CNumEdit* editB = new CNumEdit(&host);
  CNumSpin* spinA = new CNumSpin(&host);
  CNumSpin* spinB = new CNumSpin(&host);
  void SetUp() override {
    host.resize(400, 260);
    lim->setGeometry(0, 0, 250, 200);
    for (auto [spin, edit] : {std::pair{spinA, editA}, std::pair{spinB, editB}}) {
      spin->SetBuddy(edit);
      spin->SetRange32(0, 420);
    }
    lim->Layout();
    lim->SetKind(3);
    lim->SetLinkedA(spinA, editA);
    lim->SetLinkedB(spinB, editB);
    lim->SetOutputs(&root);
    lim->SelectOutput(2);
  }
  CKTV_OutData* Out() { return root.GetOutData(2); }
  void SetThreshold(int t) {
    Out()->SetThreshold(t);
    lim->Refresh();
  }
  // Grabs the knee and drags it to y.
  void DragKneeTo(int y) {
    const QPoint k = lim->KneeRect().center();
    wt::Move(lim, k);
    wt::Press(lim, k);
    wt::Move(lim, {k.x(), y}, Qt::LeftButton);
    wt::Release(lim, {k.x(), y});
  }
};

TEST_F(LimiterTest, TheKneeSitsWhereTheThresholdSays) {
  struct Case {
    int t;
    QPoint knee;
  };
  // The plot starts at x 24: the margin holds "-30" and its gap.
  EXPECT_EQ(lim->Geometry().PlotRect().left, 24);
  for (Case c : {Case{0, {24, 185}}, Case{300, {178, 56}}, Case{420, {240, 5}}}) {
    SetThreshold(c.t);
    EXPECT_EQ(lim->Threshold(), c.t);
    EXPECT_EQ(lim->KneeRect().topLeft(), c.knee - QPoint(3, 3)) << c.t;
    const QImage img = shots::Grab(lim);
    EXPECT_TRUE(wt::HasNear(img, QRect(c.knee - QPoint(2, 2), QSize(4, 4)), wt::Rgb(255, 255, 0), 30))
        << c.t;
  }
  const QImage img = shots::Grab(lim);
  EXPECT_EQ(wt::Pixel(img, 100, 5), wt::Rgb(0, 180, 0)) << "plot frame";
  EXPECT_EQ(wt::Pixel(img, 100, 56), wt::Rgb(21, 100, 21)) << "0 dB output line";
  EXPECT_EQ(wt::Pixel(img, 178, 150), wt::Rgb(21, 100, 21)) << "0 dB input line";
}

TEST_F(LimiterTest, DraggingSetsSpinsFieldsAndTheOutput) {
  g_DeviceSynced = 1;
  SetThreshold(300);
  Out()->SetLimiterDirty(0);
  const QPoint k = lim->KneeRect().center();
  wt::Move(lim, k);
  EXPECT_TRUE(lim->IsHot());
  EXPECT_EQ(lim->cursor().shape(), Qt::SizeBDiagCursor);
  wt::Press(lim, k);
  EXPECT_TRUE(lim->IsDragging());
  wt::Move(lim, {k.x() + 40, 100}, Qt::LeftButton);
  EXPECT_EQ(lim->Threshold(), 198);
  EXPECT_EQ(Out()->GetThreshold(), 198);
  EXPECT_EQ(spinA->GetPos(), 198);
  EXPECT_EQ(spinB->GetPos(), 198);
  EXPECT_TRUE(editA->IsHighlighted());
  EXPECT_TRUE(editB->IsHighlighted());
  EXPECT_EQ(Out()->IsLimiterDirty(), 1);

  // A move within the same step writes nothing.
  Out()->SetLimiterDirty(0);
  editA->SetPos(5);
  wt::Move(lim, {k.x() - 30, 100}, Qt::LeftButton);
  EXPECT_EQ(Out()->IsLimiterDirty(), 0);
  EXPECT_EQ(editA->GetPos(), 5);

  wt::Move(lim, {k.x(), -80}, Qt::LeftButton);
  EXPECT_EQ(Out()->GetThreshold(), 420);
  wt::Move(lim, {k.x(), 500}, Qt::LeftButton);
  EXPECT_EQ(Out()->GetThreshold(), 0);
  wt::Release(lim, {k.x(), 500});
  EXPECT_FALSE(lim->IsDragging());
}

// A press grabs the knee only where the knee is, whatever the pointer was
// over before: QTest's own events, no move between a release and the press.
TEST_F(LimiterTest, APressGrabsTheKneeOnlyWhereTheKneeIs) {
  SetThreshold(300);
  // Shown: QTest moves the real cursor for a move with no button held.
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QPoint k = lim->KneeRect().center();
  QTest::mouseMove(lim, k);
  ASSERT_TRUE(lim->IsHot());
  QTest::mousePress(lim, Qt::LeftButton, {}, k);
  QTest::mouseMove(lim, {k.x(), 195});
  QTest::mouseRelease(lim, Qt::LeftButton, {}, {k.x(), 195});
  ASSERT_EQ(lim->Threshold(), 0);
  EXPECT_FALSE(lim->IsHot()) << "let go far from the knee";
  EXPECT_EQ(lim->cursor().shape(), Qt::ArrowCursor);
  // Pressed again where it was let go: nothing to drag.
  QTest::mousePress(lim, Qt::LeftButton, {}, {k.x(), 195});
  EXPECT_FALSE(lim->IsDragging());
  QTest::mouseMove(lim, {k.x(), 60});
  QTest::mouseRelease(lim, Qt::LeftButton, {}, {k.x(), 60});
  EXPECT_EQ(lim->Threshold(), 0);
  // Pressed on the knee where it now is, with no move over it first: it drags.
  k = lim->KneeRect().center();
  QTest::mousePress(lim, Qt::LeftButton, {}, k);
  EXPECT_TRUE(lim->IsDragging());
  QTest::mouseMove(lim, {k.x() + 40, 100});
  QTest::mouseRelease(lim, Qt::LeftButton, {}, {k.x() + 40, 100});
  EXPECT_GT(lim->Threshold(), 0);
}

TEST_F(LimiterTest, EachLinkIsCheckedOnItsOwn) {
  lim->SetLinkedA(nullptr, editA);
  lim->SetLinkedB(spinB, nullptr);
  SetThreshold(300);
  DragKneeTo(100);
  EXPECT_EQ(Out()->GetThreshold(), 198);
  EXPECT_EQ(spinB->GetPos(), 198);
  EXPECT_TRUE(editA->IsHighlighted());
}

TEST_F(LimiterTest, OutputsEightToElevenKeepThePreviousColour) {
  const QColor two = lim->CurveColour();
  EXPECT_EQ(two, QColor(128, 128, 192));
  lim->SelectOutput(9);
  EXPECT_EQ(lim->OutputIndex(), 9);
  EXPECT_EQ(lim->CurveColour(), two);
  lim->SelectOutput(0);
  EXPECT_EQ(lim->CurveColour(), QColor(255, 0, 0));
  for (int bad : {-1, 12, 400}) {
    lim->SelectOutput(bad);
    EXPECT_EQ(lim->OutputIndex(), 0) << bad;
  }
}

TEST_F(LimiterTest, APlotWithoutSizeDrawsItsFrameAndWritesNothing) {
  CCOM_EXT_LIMStatic flat(&host);
  flat.setGeometry(0, 0, 250, 20);  // no height left inside the margins
  flat.Layout();
  flat.SetKind(3);
  flat.SetOutputs(&root);
  flat.SelectOutput(2);
  const int before = Out()->GetThreshold();
  flat.DragThreshold({100, 3});
  flat.DragRatio({100, 3});
  EXPECT_EQ(Out()->GetThreshold(), before);
  const QImage img = shots::Grab(&flat);
  EXPECT_EQ(wt::CountOther(img, img.rect(), wt::Rgb(0, 0, 0)), 0) << "nothing but black";
}

TEST_F(LimiterTest, TheRatioDragFeedsItsControl) {
  CNumEdit ratioEdit(&host);
  CNumSpin ratio(&host);
  ratio.SetBuddy(&ratioEdit);
  ratio.SetRange32(1, 191);
  lim->SetRatioCtrl(&ratio);
  SetThreshold(300);
  lim->DragRatio({100, 46});
  EXPECT_EQ(ratio.GetPos(), 46);
}

// The curve at the sizes the dialogs draw it (the System dialog's 100 x 157,
// the network dialog's 143 x 119) and the owners' 250 x 200, in both
// languages: each axis text shows whole, keeps a gap to every other, so two
// never read as one ("-2C-10"), and stays off the curve's start in the
// lower-left corner.
TEST(LimiterAxisTexts, KeepApartAndOffTheCurvesStartAtEverySize) {
  constexpr double kGap = 2;
  for (bool zh : {false, true}) {
    wt::LanguageScope lang(zh);
    for (QSize size : {QSize(100, 157), QSize(143, 119), QSize(250, 200)}) {
      CKTV_Data root;
      CCOM_EXT_LIMStatic lim;
      lim.resize(size);
      lim.Layout();
      lim.SetKind(3);
      lim.SetOutputs(&root);
      root.GetOutData(0)->SetThreshold(300);
      lim.SelectOutput(0);
      const std::string where = (zh ? "zh " : "en ") + std::to_string(size.width()) + "x" +
                                std::to_string(size.height()) + ": ";
      const std::vector<textfit::PaintedText> texts = textfit::Record(&lim);
      EXPECT_GE(texts.size(), 7u) << where << "the levels and at least two inputs";
      const GPointF s = lim.Geometry().LowerLeft();
      const QRectF start(s.x - 3, s.y - 3, 6, 6);
      for (size_t i = 0; i < texts.size(); ++i) {
        const QRectF& a = texts[i].ink;
        EXPECT_TRUE(QRectF(lim.rect()).contains(a))
            << where << texts[i].text.toStdString() << " leaves the curve";
        EXPECT_FALSE(a.intersects(start))
            << where << texts[i].text.toStdString() << " under the curve's start";
        for (size_t j = i + 1; j < texts.size(); ++j)
          EXPECT_FALSE(a.adjusted(-kGap, -kGap, kGap, kGap).intersects(texts[j].ink))
              << where << texts[i].text.toStdString() << " runs into "
              << texts[j].text.toStdString();
      }
    }
  }
}

TEST(LimiterShots, ThresholdsInBothLanguages) {
  ShotSheet sheet("fields/limiter", 3, 1);
  for (bool zh : {false, true}) {
    wt::LanguageScope lang(zh);
    CKTV_Data root;
    for (int t : {0, 300, 420}) {
      CCOM_EXT_LIMStatic lim;
      lim.resize(250, 200);
      lim.Layout();
      lim.SetKind(3);
      lim.SetOutputs(&root);
      root.GetOutData(0)->SetThreshold(t);
      lim.SelectOutput(0);
      sheet.Add(QString("%1 threshold %2").arg(zh ? "zh" : "en").arg(t), &lim);
    }
  }
  EXPECT_EQ(sheet.Count(), 6u);
  sheet.Save();
}

}  // namespace
