/*
 * Tests open CJoDeSet_Dlg over a recorder that holds per-output link masks, scripted prompt
 * answers and logged posts. They cover building a new group by hand, the relation buttons shown in
 * join mode, and screenshots of both modes in both languages.
 */
#include "pages/output/JoDeSet_Dlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "logic/Prompts.h"
#include "link/WindowMessages.h"
#include "pages/output/core/RecordingJointDebugOwner.h"
#include "res/Language.h"
#include "support/Shots.h"

namespace {

using Strips = RecordingJointDebugOwner;

// A missing item reads as an empty string, so an absent cell compares as "" instead of crashing.
QString Cell(QTableWidget* t, int row, int col) { return t->item(row, col) ? t->item(row, col)->text() : QString(); }

}  // namespace

// New-group mode by the installer's hand: pick channels 1 and 6, ">>", OK.
TEST(JoDeSet_Dlg, NewGroupByHandWritesTheMasks) {
  Strips strips;
  // The one scripted answer is kNo.
  strips.answers = {prompt::kNo};
  // In new-group mode starting from index 2, the relation list opens with Channel3 and the channel
  // list holds the other seven.
  CJoDeSet_Dlg d(strips, false, 2);
  EXPECT_EQ(d.windowTitle(), "Joint Debug Settings");
  EXPECT_EQ(d.Relations()->rowCount(), 1);
  EXPECT_EQ(Cell(d.Relations(), 0, 0), "1");
  EXPECT_EQ(Cell(d.Relations(), 0, 1), "Channel3");
  EXPECT_EQ(d.Channels()->rowCount(), 7);
  EXPECT_FALSE(d.Button(CJoDeSet_Dlg::kIdAdd)->isHidden());
  for (int id : CJoDeSet_Dlg::kIdTo) EXPECT_TRUE(d.Button(id)->isHidden()) << id;
  d.Channels()->selectRow(0);
  // Rows 0 and 4 of that list are Channel1 and Channel6, since Channel3 is already taken.
  d.Channels()->selectionModel()->select(d.Channels()->model()->index(4, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  d.Button(CJoDeSet_Dlg::kIdAdd)->click();
  ASSERT_EQ(d.Relations()->rowCount(), 3);
  EXPECT_EQ(Cell(d.Relations(), 2, 1), "Channel6");
  EXPECT_EQ(d.Channels()->rowCount(), 5);
  // Five channels remain, numbered 1 to 5 again.
  EXPECT_EQ(Cell(d.Channels(), 4, 0), "5") << "renumbered";
  d.Button(1)->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Mask 0b100101 sets bits 0, 2 and 5, meaning channels 1, 3 and 6, and each member output gets
  // the same mask.
  for (int o : {0, 2, 5}) EXPECT_EQ(strips.mask[o], 0b100101) << o;
  EXPECT_EQ(strips.posts, std::vector<std::string>{std::to_string(UM_APPLY_LINK_GROUP) + " 2 0"});
}

TEST(JoDeSet_Dlg, JoinModeShowsTheUsedRelationButtonsOnly) {
  Strips strips;
  // One existing group makes join mode show only the first relation button.
  strips.Group({1, 2});
  CJoDeSet_Dlg d(strips, true, 0);
  EXPECT_TRUE(d.Button(CJoDeSet_Dlg::kIdAdd)->isHidden());
  EXPECT_FALSE(d.Button(CJoDeSet_Dlg::kIdTo[0])->isHidden());
  for (int k = 1; k < 4; ++k) EXPECT_TRUE(d.Button(CJoDeSet_Dlg::kIdTo[k])->isHidden()) << k;
  // OK with nothing moved closes and changes nothing.
  d.Button(1)->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(strips.posts.empty());
  // Output 0 keeps mask 1 because nothing was moved.
  EXPECT_EQ(strips.mask[0], 1);
}

TEST(JoDeSetShots, BothLanguagesAndModes) {
  for (bool zh : {false, true}) {
    language::Apply(zh);
    const QString lang = zh ? "zh" : "en";
    Strips strips;
    strips.Group({1, 2});
    strips.Group({4, 6});
    CJoDeSet_Dlg fresh(strips, false, 3);
    shots::Save(&fresh, "output_joint_debug_new_" + lang);
    CJoDeSet_Dlg join(strips, true, 0);
    shots::Save(&join, "output_joint_debug_join_" + lang);
  }
  // Restores English for the tests that follow.
  language::Apply(false);
}
