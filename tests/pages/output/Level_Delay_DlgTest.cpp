// The levels-and-delays page as the installer meets it: built from its
// table and loaded from the model, the keyboard walk, the level fields and
// buttons, the source notice toward the input page, a linked speaker group
// stepped from one field, the input page's source notice toward the page,
// and its pictures in both languages.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/BtnPng.h"
#include "controls/widgets/FaceSource.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "model/SpeakerGroupTable.h"
#include "model/SpeakerTypes.h"
#include "pages/output/Level_Delay_Dlg.h"
#include "res/Language.h"
#include "support/FaderLook.h"
#include "support/KeyBurst.h"
#include "support/Shots.h"

namespace {

using namespace leveldelay;

struct Owner : ILevelDelayOwner {
  std::vector<std::string> calls;
  void SetBlock5Pending(int on) override { calls.push_back("block5 " + std::to_string(on)); }
  void SendCommand(int c, int) override { calls.push_back("send " + std::to_string(c)); }
  void NotifyInputPage(int f, int s) override {
    calls.push_back("601 " + std::to_string(f) + " " + std::to_string(s));
  }
  void UpdateMixSource(int s, int) override { calls.push_back("mix " + std::to_string(s)); }
};

void MapOutputs(const std::vector<int>& types) {
  for (int o = 0; o < 12; ++o)
    SpeakerTypeTable[speaker::kMapOffset + o] = static_cast<uint8_t>(o < int(types.size()) ? types[o] : 0);
  g_SpeakerGroups.Build();
}

class Level_Delay_DlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    language::Apply(false);
    MapOutputs({1, 2, 3, 7, 8, 9, 22, 0, 19, 20});
    for (int o = 0; o < 12; ++o) tree.GetOutData(o)->SetDelay(100 * o);
    page.AttachData(&tree);
    page.SetOwner(&owner);
    page.LoadAll();
    page.ApplyLanguage();
    page.show();
    QApplication::setActiveWindow(&page);
  }
  int Delay(int o) { return tree.GetOutData(o)->GetDelay(); }
  CKTV_Data tree;
  Owner owner;
  CLevel_Delay_Dlg page;
};

TEST_F(Level_Delay_DlgTest, BuildsFromItsTableAndShowsTheMap) {
  EXPECT_EQ(g_pLevelDelayDlg, &page);
  EXPECT_EQ(page.size(), QSize(1248, 652));
  // Output 8 (column 8) has no speaker type: only its label shows.
  EXPECT_FALSE(page.Field(kOutputGainField + 7)->isVisible());
  EXPECT_TRUE(page.Button(2791 + 7)->isVisible());
  EXPECT_TRUE(page.Field(kOutputGainField + 6)->isVisible());
  // Positions of the mapped types, the woofer field shows output 2's delay.
  EXPECT_TRUE(page.Field(kPositionField + 2)->isVisible());
  EXPECT_FALSE(page.Field(kPositionField + 8)->isVisible());
  EXPECT_EQ(page.Field(kPositionField + 2)->GetPos(), 200);
  EXPECT_TRUE(page.PngButton(kIconId + 21)->isVisible());
  EXPECT_FALSE(page.PngButton(kIconId + 22)->isVisible());
}

TEST_F(Level_Delay_DlgTest, TheWalkPassesOverHiddenAndGreyedFieldsAndABurstMovesAsManyFields) {
  using namespace keyburst;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  std::vector<int> walk;
  for (int id : WalkOrder())
    if (page.Field(id)->isVisible() && page.Field(id)->isEnabled()) walk.push_back(id);
  ASSERT_GT(walk.size(), 8u);
  // Columns 5 and 6 show greyed: the walk never sticks on them.
  EXPECT_TRUE(page.Field(kInputField + 4)->isVisible());
  EXPECT_EQ(std::count(walk.begin(), walk.end(), kInputField + 4), 0);
  EXPECT_EQ(walk.front(), kMasterField);
  page.Field(kMasterField)->setFocus();
  // Every shown field once round, one Tab at a time, back to the master.
  for (size_t i = 1; i <= walk.size(); ++i) {
    page.OnFieldNavigate(GetDlgCtrlID(QApplication::focusWidget()), 39);
    EXPECT_EQ(GetDlgCtrlID(QApplication::focusWidget()), walk[i % walk.size()]) << i;
  }
  page.OnFieldNavigate(kMasterField, 37);
  EXPECT_EQ(GetDlgCtrlID(QApplication::focusWidget()), walk.back());
  // Seven Tabs and two Shift+Tabs queued at once: five fields on.
  page.Field(kMasterField)->setFocus();
  Send(&page, Repeat(Qt::Key_Tab, 7) + Repeat(Qt::Key_Backtab, 2));
  EXPECT_EQ(GetDlgCtrlID(QApplication::focusWidget()), walk[5]);
}

TEST_F(Level_Delay_DlgTest, EnterInTheMasterFieldCommitsAndWalksOn) {
  image::PutU16(g_SystemBlock5, 20);
  g_SystemBlock5[6] = 0;
  page.LoadAll();
  CNumEdit* master = page.Field(kMasterField);
  master->setFocus();
  master->selectAll();
  QTest::keyClicks(master, "-10");
  QTest::keyClick(master, Qt::Key_Return);
  EXPECT_EQ(image::GetU16(g_SystemBlock5), 50);
  EXPECT_EQ(g_SystemBlock5[6], 1);
  EXPECT_TRUE(page.Button(2755)->GetCheck());
  EXPECT_EQ(owner.calls, std::vector<std::string>{"block5 1"});
  EXPECT_TRUE(page.Field(kInputField)->hasFocus());
}

TEST_F(Level_Delay_DlgTest, SourceButtonNotifiesTheInputPage) {
  g_CurSource = 1;
  QTest::mouseClick(page.Button(4460 + 3), Qt::LeftButton);
  EXPECT_EQ(g_CurSource, 3);
  EXPECT_TRUE(page.Button(4460 + 3)->GetCheck());
  EXPECT_FALSE(page.Button(4460 + 1)->GetCheck());
  ASSERT_FALSE(owner.calls.empty());
  EXPECT_EQ(owner.calls.front(), "601 0 1");
}

TEST_F(Level_Delay_DlgTest, LinkedFrontLeftStepsFromOneField) {
  const int button = g_SpeakerGroups[SpeakerGroupTable::kFrontLeftWay] == 4 ? 0 : 1;
  CBtnPng* link = page.PngButton(kLinkButtonId + button);
  ASSERT_TRUE(link->isVisible());
  QTest::mouseClick(link, Qt::LeftButton);
  EXPECT_TRUE(link->GetCheck());
  EXPECT_TRUE(page.Field(kPositionField + 1)->isReadOnly());
  CNumEdit* mid = page.Field(kPositionField + 1);
  mid->setFocus();
  QTest::keyClick(mid, Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_EQ(Delay(1), 101);
  EXPECT_EQ(Delay(0), 1);
  EXPECT_EQ(Delay(2), 201);
  EXPECT_EQ(Delay(3), 300);  // the right side is another group
  EXPECT_EQ(page.Field(kPositionField)->GetPos(), 1);
}

TEST_F(Level_Delay_DlgTest, UnitButtonKeepsCodes) {
  QTest::mouseClick(page.Button(2684), Qt::LeftButton);
  EXPECT_EQ(g_LevelDelayUnit, kUnitCm);
  EXPECT_TRUE(page.Button(2684)->GetCheck());
  EXPECT_FALSE(page.Button(2683)->GetCheck());
  EXPECT_EQ(page.Field(kPositionField + 2)->GetPos(), 200);
  EXPECT_EQ(Delay(2), 200);
}

TEST_F(Level_Delay_DlgTest, TheInputPagesSourceNoticeArrivesPostedAndShowsTheSourceAndItsFlag) {
  g_CurSource = 2;
  g_SystemBlock5[4] = 1;
  // The input page still had source 1 and no flag when it wrote.
  PostLevelDelaySourceChanged(0, 1);
  EXPECT_FALSE(page.Button(4460 + 2)->GetCheck());
  QApplication::processEvents();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(page.Button(4460 + k)->GetCheck(), k == 2) << k;
  EXPECT_EQ(page.Button(4460 + 2)->CurrentFace(), 4840u + 2);
  // The same flag and source as the page's change nothing.
  page.Button(4460 + 2)->SetCheck(false);
  PostLevelDelaySourceChanged(1, 2);
  QApplication::processEvents();
  EXPECT_FALSE(page.Button(4460 + 2)->GetCheck());
}

// The input columns 5 and 6 have no input behind them (AUX mode 0 shows
// both): each is drawn greyed as a whole, in both languages, its source
// button a greyed face with its name, not a blank box, and its fader with a
// greyed thumb on the groove, not an empty channel. Every fader of the page
// keeps its thumb on its groove and inside its channel at its ends and
// middle.
TEST_F(Level_Delay_DlgTest, ColumnsWithoutAnInputAreGreyedWholeAndEveryThumbSitsOnItsGroove) {
  constexpr int kSourceButton = 4460, kInputSlider = 3020, kMasterSlider = 2570, kGainSlider = 3050;
  g_AuxMode = 0;
  std::vector<std::string> faults;
  for (bool zh : {false, true}) {
    language::Apply(zh);
    page.LoadAll();
    page.ApplyLanguage();
    const std::string lang = zh ? "zh " : "en ";
    for (int k : {4, 5}) {
      const std::string name = lang + "column " + std::to_string(k + 1);
      QWidget* button = page.Control(kSourceButton + k);
      ASSERT_TRUE(button->isVisible()) << name;
      EXPECT_FALSE(button->isEnabled()) << name;
      // A blank box is one colour; a face has its border, shading and name.
      const QImage face = button->grab().toImage();
      std::set<QRgb> colours;
      for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) colours.insert(face.pixel(x, y));
      if (colours.size() < 8) faults.push_back(name + ": the source button is a blank box");
      CBitmapSlider* s = page.Slider(kInputSlider + k);
      ASSERT_TRUE(s->isVisible()) << name;
      EXPECT_FALSE(s->IsSliderEnabled()) << name;
      const QRect t = s->ThumbRect();
      if (s->grab().toImage().copy(t) ==
          faces::Bitmap(388).toImage().copy(t).convertToFormat(s->grab().toImage().format()))
        faults.push_back(name + ": the fader has no thumb");
      if (s->GetModeValue() != static_cast<CNumSpin*>(page.Control(3010 + k))->GetPos())
        faults.push_back(name + ": the thumb stands elsewhere than its field's level");
    }
    std::vector<int> sliders = {kMasterSlider};
    for (int k = 0; k < 6; ++k) sliders.push_back(kInputSlider + k);
    for (int n = 0; n < 8; ++n) sliders.push_back(kGainSlider + n);
    for (int id : sliders) {
      CBitmapSlider* s = page.Slider(id);
      if (!s->isVisible()) continue;
      for (double part : {0.0, 0.5, 1.0}) {
        s->SetReversedPos(s->GetRangeMax() - int(s->GetRangeMax() * part));
        for (const std::string& f :
             faderlook::Faults(*s, page, lang + std::to_string(id) + " at " + std::to_string(part)))
          faults.push_back(f);
      }
    }
    EXPECT_EQ(faderlook::KeyPixels(page.grab().toImage()), 0) << lang;
  }
  language::Apply(false);
  g_AuxMode = 0;
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

TEST(Level_Delay_DlgGone, ANoticeForAPageGoneMeanwhileIsDropped) {
  g_CurSource = 1;
  {
    CLevel_Delay_Dlg page;
    PostLevelDelaySourceChanged(0, 3);
  }
  EXPECT_EQ(g_pLevelDelayDlg, nullptr);
  QApplication::processEvents();
  // With no page there is nobody to post to.
  PostLevelDelaySourceChanged(0, 3);
  QApplication::processEvents();
  EXPECT_EQ(g_CurSource, 1);
}

TEST(Level_Delay_DlgGone, ClearsThePagePointer) {
  {
    CLevel_Delay_Dlg page;
    EXPECT_EQ(g_pLevelDelayDlg, &page);
  }
  EXPECT_EQ(g_pLevelDelayDlg, nullptr);
}

TEST(Level_Delay_DlgShots, WithPositionsBothLanguages) {
  CKTV_Data tree;
  MapOutputs({1, 2, 3, 7, 8, 9, 13, 16, 22, 23, 19, 0});
  for (int o = 0; o < 12; ++o) {
    tree.GetOutData(o)->SetDelay(96 * o + 40);
    tree.GetOutData(o)->SetGain(420 + 15 * o);
  }
  tree.GetOutData(3)->SetOn(0);
  tree.GetOutData(5)->SetPolarity(1);
  image::PutU16(g_SystemBlock5, 54);
  g_SystemBlock5[6] = 1;
  g_AuxMode = 1;
  g_SpeakerGroups.SetGroupState(SpeakerGroupTable::kFrontLeftPresence, 1);
  for (bool zh : {false, true}) {
    language::Apply(zh);
    CLevel_Delay_Dlg page;
    page.AttachData(&tree);
    page.LoadAll();
    page.ApplyLanguage();
    page.Logic().SelectColumn(4);
    shots::Save(&page, QString("pages/output_levels_delays_") + (zh ? "zh" : "en"));
  }
  language::Apply(false);
}

}  // namespace
