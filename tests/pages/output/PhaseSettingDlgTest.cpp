// The phase panel of one output: phase and frequency kept in the limiter
// attack and release, polarity toggling, Enter and Escape, and its pictures.
#include "pages/output/PhaseSettingDlg.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "res/Language.h"
#include "support/FaderLook.h"
#include "support/Shots.h"

namespace {

using D = CPhaseSettingDlg;

// The fixture uses output 2 with attack 20 and release 100. The limiter's dirty mark is cleared,
// so a test can see whether an edit set it.
struct PhaseSettingDlgTest : ::testing::Test {
  CKTV_Data tree;
  CKTV_OutData& out = *tree.GetOutData(2);
  D dlg;
  void SetUp() override {
    language::Apply(false);
    out.SetAttack(20);
    out.SetRelease(100);
    out.SetLimiterDirty(0);
    dlg.SetChannel(2, &out, "Door");
    dlg.OnInitDialog();
    dlg.show();
  }
};

// The phase slider reads the attack less 20: attack 20 shows 0 and attack 200 shows 180. The
// frequency spin allows up to 40000, while its slider stops at 19980.
TEST_F(PhaseSettingDlgTest, LimitsOfThePhaseSlider) {
  EXPECT_EQ(dlg.Slider(D::kIdPhaseSlider)->GetPos(), 0);
  out.SetAttack(200);
  dlg.RefreshFromOutput();
  EXPECT_EQ(dlg.Slider(D::kIdPhaseSlider)->GetPos(), 180);
  int lo = 0, hi = 0;
  dlg.Spin(D::kIdFreqSpin)->GetRange32(lo, hi);
  EXPECT_EQ(hi, 40000);
  EXPECT_EQ(dlg.Slider(D::kIdFreqSlider)->GetRangeMax(), 19980);
}

TEST_F(PhaseSettingDlgTest, EditsGoToAttackAndReleaseOnlyWhenChanged) {
  // 20 equals the stored attack, so nothing is marked dirty. 110 is stored as the attack and puts
  // the phase slider at 90.
  dlg.OnPhaseChanged(20);
  EXPECT_EQ(out.IsLimiterDirty(), 0) << "the stored value changes nothing";
  dlg.OnPhaseChanged(110);
  EXPECT_EQ(out.GetAttack(), 110);
  EXPECT_EQ(dlg.Slider(D::kIdPhaseSlider)->GetPos(), 90);
  dlg.Slider(D::kIdFreqSlider)->SetModeValue(1000);
  // A frequency slider move writes its value to the release and returns 1. An unknown id 1234 also
  // returns 1.
  EXPECT_EQ(dlg.OnSliderChanged(D::kIdFreqSlider), 1);
  EXPECT_EQ(out.GetRelease(), 1000);
  EXPECT_EQ(dlg.OnSliderChanged(1234), 1);
}

// Two polarity clicks bring the value back. Neither Escape nor Return closes the panel.
TEST_F(PhaseSettingDlgTest, PolarityTwiceReturnsAndKeysKeepItOpen) {
  const int before = out.GetPolarity();
  dlg.PolarityButton()->click();
  EXPECT_NE(out.GetPolarity(), before);
  dlg.PolarityButton()->click();
  EXPECT_EQ(out.GetPolarity(), before);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  QTest::keyClick(&dlg, Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
}

// Both faders and the polarity picture, at their ends and middle, in both
// languages: no pixel of the skin's key colour, each thumb on its groove
// and inside its channel.
TEST_F(PhaseSettingDlgTest, ThumbsSitOnTheirGroovesWithoutTheSkinsKeyColour) {
  // Faults are collected over both languages, both polarities and three positions, and reported
  // together at the end. For a maximum of 19980 and part 0.5, the reversed position is 19980 -
  // 9990 = 9990.
  std::vector<std::string> faults;
  int keyPixels = 0;
  for (bool zh : {false, true}) {
    language::Apply(zh);
    for (int polarity : {0, 1}) {
      out.SetPolarity(polarity);
      dlg.RefreshFromOutput();
      for (double part : {0.0, 0.5, 1.0}) {
        const std::string at =
            (zh ? "zh " : "en ") + std::to_string(part) + " polarity " + std::to_string(polarity);
        for (int id : {D::kIdPhaseSlider, D::kIdFreqSlider}) {
          CBitmapSlider* s = dlg.Slider(id);
          s->SetReversedPos(s->GetRangeMax() - int(s->GetRangeMax() * part));
          for (const std::string& f : faderlook::Faults(*s, dlg, std::to_string(id) + " " + at))
            faults.push_back(f);
        }
        for (const std::string& f : faderlook::Faults(*dlg.PolarityPicture(), dlg, "picture " + at))
          faults.push_back(f);
        const int keys = faderlook::KeyPixels(dlg.grab().toImage());
        keyPixels += keys;
        EXPECT_EQ(keys, 0) << at;
      }
    }
  }
  language::Apply(false);
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
  EXPECT_EQ(keyPixels, 0);
}

// A new dialog is built for each language, so each picture comes from an OnInitDialog run in that
// language.
TEST(PhaseSettingDlgShots, BothLanguages) {
  CKTV_Data tree;
  CKTV_OutData& out = *tree.GetOutData(0);
  out.SetAttack(110);
  out.SetRelease(80);
  for (bool zh : {false, true}) {
    language::Apply(zh);
    D dlg;
    dlg.SetChannel(0, &out, "Front L");
    dlg.OnInitDialog();
    shots::Save(&dlg, QString("output_phase_dlg_") + (zh ? "zh" : "en"));
  }
  language::Apply(false);
}

}  // namespace
