/*
 * Checks CHoverTracker, a helper that an owning widget uses to track the pointer, keep a hover
 * flag, show a hand or arrow cursor, and decide when a position notice is due. Construction
 * switches on mouse tracking for the owner and, unless told otherwise, the hand cursor. SetHover
 * and TrackPosition return true only when the hover state changes. NoticeDue fires once for each
 * new position while notices are on. The cursor follows the enabled state only after
 * SetFollowEnabled, and only when ApplyCursor or a setter refreshes it. KeyFlags turns a mouse
 * event's buttons and modifiers into MK_ bits.
 */
#include "controls/widgets/HoverTracker.h"

#include <gtest/gtest.h>

#include "controls/widgets/WinDefs.h"
#include "support/WidgetTestUtil.h"

namespace {

struct HoverTrackerTest : ::testing::Test {
  QWidget owner;
  // Declared after owner so that the tracker sees a constructed widget.
  CHoverTracker t{&owner};
  void SetUp() override { owner.resize(40, 20); }
};

TEST_F(HoverTrackerTest, TracksTheMouseAndShowsTheHand) {
  EXPECT_TRUE(owner.hasMouseTracking());
  EXPECT_EQ(owner.cursor().shape(), Qt::PointingHandCursor);
  QWidget plain;
  // A false second argument leaves the arrow cursor.
  CHoverTracker arrow(&plain, false);
  EXPECT_EQ(plain.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HoverTrackerTest, SetHoverReportsOnlyChanges) {
  EXPECT_FALSE(t.Hover());
  EXPECT_TRUE(t.SetHover(true));
  EXPECT_FALSE(t.SetHover(true));
  EXPECT_TRUE(t.Hover());
  EXPECT_TRUE(t.SetHover(false));
  EXPECT_FALSE(t.SetHover(false));
}

TEST_F(HoverTrackerTest, TrackPositionHoversInsideTheOwnerOnly) {
  struct Step {
    QPoint pos;
    bool changed, hover;
  };
  // The owner is 40 by 20: (39,19) is still inside, while x 40 and y 20 lie outside, as does
  // (-1,-1). Moving between two inside points, or two outside points, reports no change.
  const Step steps[] = {{{5, 5}, true, true},   {{39, 19}, false, true}, {{40, 5}, true, false},
                        {{-1, -1}, false, false}, {{0, 0}, true, true}, {{5, 20}, true, false}};
  for (const Step& s : steps) {
    EXPECT_EQ(t.TrackPosition(s.pos), s.changed) << s.pos.x() << "," << s.pos.y();
    EXPECT_EQ(t.Hover(), s.hover) << s.pos.x() << "," << s.pos.y();
  }
}

TEST_F(HoverTrackerTest, NoticeOncePerNewPositionOnlyWhileEnabled) {
  EXPECT_FALSE(t.NotifyEnabled());
  EXPECT_FALSE(t.NoticeDue({3, 3})) << "off until enabled";
  t.EnableNotify(true);
  // A position checked while notices were off is not remembered, so the same point is due once
  // they are on.
  EXPECT_TRUE(t.NoticeDue({3, 3})) << "a position seen while off was not remembered";
  EXPECT_FALSE(t.NoticeDue({3, 3}));
  EXPECT_TRUE(t.NoticeDue({4, 3}));
  EXPECT_EQ(t.LastNotified(), QPoint(4, 3));
  // Clears the remembered position, so (4,3) is due again.
  t.ForgetNotified();
  EXPECT_TRUE(t.NoticeDue({4, 3}));
  t.EnableNotify(false);
  EXPECT_FALSE(t.NoticeDue({9, 9}));
}

TEST_F(HoverTrackerTest, HandCursorFollowsTheSwitchAndTheEnabledState) {
  t.SetHandCursor(false);
  EXPECT_EQ(owner.cursor().shape(), Qt::ArrowCursor);
  t.SetHandCursor(true);
  EXPECT_EQ(owner.cursor().shape(), Qt::PointingHandCursor);
  owner.setEnabled(false);
  // Setting the enabled state alone does not refresh the cursor; ApplyCursor does.
  t.ApplyCursor();
  EXPECT_EQ(owner.cursor().shape(), Qt::PointingHandCursor) << "not following the enabled state";
  t.SetFollowEnabled(true);
  // SetFollowEnabled refreshes the cursor itself, showing the arrow for a disabled owner.
  EXPECT_EQ(owner.cursor().shape(), Qt::ArrowCursor);
  owner.setEnabled(true);
  t.ApplyCursor();
  EXPECT_EQ(owner.cursor().shape(), Qt::PointingHandCursor);
}

TEST(HoverTrackerKeys, KeyFlagsOfAnEvent) {
  const QPointF p(1, 1);
  QMouseEvent e(QEvent::MouseMove, p, p, p, Qt::NoButton, Qt::LeftButton | Qt::RightButton,
                Qt::ShiftModifier | Qt::ControlModifier);
  // Two buttons and two modifiers give four MK_ bits OR'd together.
  EXPECT_EQ(CHoverTracker::KeyFlags(e), MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL);
  QEnterEvent enter(p, p, p);
  // Events that are not mouse events give no flags.
  EXPECT_EQ(CHoverTracker::KeyFlags(enter), 0u);
}

}  // namespace
