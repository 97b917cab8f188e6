/*
 * Checks a message box dialog: its caption, button texts and places, auto-close timer and answer
 * for combinations of type bits, code and language, then the AppMessageBox and RunMessageBox calls
 * that run it modally. kRows holds each box as it opens, with the answer for each way of ending
 * it. The first test builds a fresh box for every row and ending, and ends it through EndBox. The
 * modal tests hand ModalDriver one step to run on the modal widget and then expect Done() 1 and
 * Stray() 0. Trace output is caught through a sink, and a shot test draws every button set in both
 * languages onto a sheet.
 */
#include "presets/MessageBoxDlg.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "logic/Prompts.h"
#include "platform/Trace.h"
#include "presets/AppMessageBox.h"
#include "presets/core/MessageBoxRules.h"
#include "support/ModalDriver.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

const QString kCaller = QStringLiteral("Caller's caption");
const QString kText = QStringLiteral("Connection failure!");

// Left edges of the template's buttons and of a centred one, in pixels.
constexpr int kOkLeft = 65, kCancelLeft = 177, kCentred = 116;
constexpr int kHidden = -1;

// OkButton and Enter give the OK answer; CancelButton, Esc and CloseBox give the cancel answer;
// Expiry has an answer of its own.
enum class End { OkButton, Enter, CancelButton, Esc, CloseBox, Expiry };

// Ends a shown box the way the installer (or its timer) would.
void EndBox(CMessageBoxDlg& box, End how) {
  switch (how) {
    case End::OkButton: QTest::mouseClick(box.OkButton(), Qt::LeftButton); break;
    case End::Enter: QTest::keyClick(&box, Qt::Key_Return); break;
    case End::CancelButton: QTest::mouseClick(box.CancelButton(), Qt::LeftButton); break;
    case End::Esc: QTest::keyClick(&box, Qt::Key_Escape); break;
    case End::CloseBox: box.close(); break;
    // Expiry calls the timer handler with the close-timer id directly rather than waiting for the
    // timer to fire.
    case End::Expiry: box.OnTimer(msgboxrules::kCloseTimer); break;
  }
}

// One box as it opens and the answer of each way it can end. A button's
// text is empty and its left edge kHidden when it is hidden.
struct Row {
  unsigned type;
  int code;
  bool chinese;
  const char* caption;
  const char* okText;
  const char* cancelText;
  int okLeft;
  int cancelLeft;
  // In the table, this is the code itself for every positive code (2000, 2001, 0xF100) and 0 for
  // zero and negative codes.
  int timerMs;
  int onOk;      // OK button or Enter
  int onCancel;  // Cancel button, Esc or close box
  int onExpiry;
};

// Type 0 hides Cancel and centres OK, so every ending answers 1. Type 6 hides OK and centres
// Cancel, so every ending answers 2. For types 1 and 4, expiry answers as Cancel does.
const Row kRows[] = {
    // Captions and timers by code.
    {0, 0, false, "Caller's caption", "OK", "", kCentred, kHidden, 0, 1, 1, 1},
    {0, 0, true, "Caller's caption", "确定", "", kCentred, kHidden, 0, 1, 1, 1},
    {1, 2000, false, "Prompting", "OK", "Cancel", kOkLeft, kCancelLeft, 2000, 1, 2, 2},
    {1, 2000, true, "提示", "确定", "取消", kOkLeft, kCancelLeft, 2000, 1, 2, 2},
    {4, 2000, false, "Prompting", "YES", "NO", kOkLeft, kCancelLeft, 2000, 6, 7, 7},
    {4, 2001, false, "Warning", "YES", "NO", kOkLeft, kCancelLeft, 2001, 6, 7, 7},
    {4, 2001, true, "警告", "是", "否", kOkLeft, kCancelLeft, 2001, 6, 7, 7},
    {6, -2, false, "提示", "", "Quit", kHidden, kCentred, 0, 2, 2, 2},
    {6, -3, true, "Prompting", "", "退出", kHidden, kCentred, 0, 2, 2, 2},
    {1, -4, false, "警告", "OK", "Cancel", kOkLeft, kCancelLeft, 0, 1, 2, 2},
    {0, -5, true, "Warning", "确定", "", kCentred, kHidden, 0, 1, 1, 1},
    // A framework box asked for by string id closes after that many ms.
    {1, 0xF100, false, "Caller's caption", "OK", "Cancel", kOkLeft, kCancelLeft, 0xF100, 1, 2, 2},
    {4, -7, true, "Caller's caption", "是", "否", kOkLeft, kCancelLeft, 0, 6, 7, 7},
    // Types without a button set of their own keep the template.
    {2, 0, true, "Caller's caption", "OK", "Cancel", kOkLeft, kCancelLeft, 0, 1, 2, 2},
    {3, 0, false, "Caller's caption", "OK", "Cancel", kOkLeft, kCancelLeft, 0, 1, 2, 2},
    {5, 0, true, "Caller's caption", "OK", "Cancel", kOkLeft, kCancelLeft, 0, 1, 2, 2},
    {7, 0, false, "Caller's caption", "OK", "Cancel", kOkLeft, kCancelLeft, 0, 1, 2, 2},
    {15, 2000, true, "提示", "OK", "Cancel", kOkLeft, kCancelLeft, 2000, 1, 2, 2},
    // An icon bit leaves both buttons as they are, whatever the low nibble.
    {0x30, 0, true, "Caller's caption", "OK", "Cancel", kOkLeft, kCancelLeft, 0, 1, 2, 2},
    {0x34, 2001, false, "Warning", "OK", "Cancel", kOkLeft, kCancelLeft, 2001, 1, 2, 2},
    {0x46, 0, false, "Caller's caption", "OK", "Cancel", kOkLeft, kCancelLeft, 0, 1, 2, 2},
};

// A hidden button is checked only for being hidden. A visible one is checked for its text, its
// left edge and the top edge of 98 that all buttons share.
void ExpectButton(QPushButton* b, const char* text, int left, const char* which) {
  if (left == kHidden) {
    EXPECT_FALSE(b->isVisible()) << which;
    return;
  }
  EXPECT_TRUE(b->isVisible()) << which;
  EXPECT_EQ(b->text(), QString::fromUtf8(text)) << which;
  EXPECT_EQ(b->x(), left) << which;
  EXPECT_EQ(b->y(), 98) << which;
}

TEST(CMessageBoxDlg, CaptionsButtonsTimersAndAnswersOfEveryBox) {
  for (const Row& r : kRows) {
    wt::LanguageScope language(r.chinese);
    // Each ending gets a fresh box, so no ending depends on another; the opening state is checked
    // once, on the OkButton pass.
    for (End how :
         {End::OkButton, End::Enter, End::CancelButton, End::Esc, End::CloseBox, End::Expiry}) {
      SCOPED_TRACE(testing::Message() << "type " << r.type << " code " << r.code << " chinese "
                                      << r.chinese << " ending " << static_cast<int>(how));
      CMessageBoxDlg box(kText, r.type, kCaller, r.code);
      box.show();
      if (how == End::OkButton) {
        EXPECT_EQ(box.windowTitle(), QString::fromUtf8(r.caption));
        EXPECT_EQ(box.TextStatic()->text(), kText);
        EXPECT_TRUE(box.TextStatic()->alignment() & Qt::AlignHCenter);
        ExpectButton(box.OkButton(), r.okText, r.okLeft, "OK button");
        ExpectButton(box.CancelButton(), r.cancelText, r.cancelLeft, "Cancel button");
        EXPECT_EQ(box.CloseTimerMs(), r.timerMs);
      }
      const bool ok = how == End::OkButton || how == End::Enter;
      // A hidden button cannot be clicked, so that ending is skipped for the row.
      if ((how == End::OkButton && r.okLeft == kHidden) ||
          (how == End::CancelButton && r.cancelLeft == kHidden))
        continue;  // no button to click
      EndBox(box, how);
      EXPECT_FALSE(box.isVisible());
      // Every ending, not just expiry, must stop the close timer.
      EXPECT_EQ(box.CloseTimerMs(), 0) << "the timer ends with the box";
      EXPECT_EQ(box.Answer(), how == End::Expiry ? r.onExpiry : ok ? r.onOk : r.onCancel);
    }
  }
}

TEST(CMessageBoxDlg, IsTheTemplateSizeInArialNinePoint) {
  CMessageBoxDlg box(kText, 1, kCaller, 0);
  // The font is Arial 9 pt at 96 dpi, which is 9 × 96 / 72 = 12 px. The text field starts at x -2
  // with width 322, running 2 px past both sides of the 320 px box. Because OK is the default
  // button, Enter answers OK.
  EXPECT_EQ(box.size(), QSize(320, 137));
  EXPECT_EQ(box.OkButton()->geometry(), QRect(65, 98, 88, 25));
  EXPECT_EQ(box.CancelButton()->geometry(), QRect(177, 98, 88, 25));
  EXPECT_EQ(box.TextStatic()->geometry(), QRect(-2, 44, 322, 47));
  EXPECT_EQ(box.font().pixelSize(), 12);
  EXPECT_TRUE(box.OkButton()->isDefault());
}

TEST(CMessageBoxDlg, SetMessageTakesTheProductNameAsCaption) {
  // Casting nullptr selects the constructor that takes only a parent widget.
  CMessageBoxDlg box(static_cast<QWidget*>(nullptr));
  box.SetMessage(kText, 0, kCaller, 0);
  box.show();
  // Through SetMessage with code 0, the title is the fixed name, not kCaller, unlike the
  // constructor rows with code 0. An empty caption from a caller also falls back to it.
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Quorvantelmix"));
  // An empty caption from a caller would leave a bare title bar.
  CMessageBoxDlg bare(kText, 0, QString(), 0);
  bare.show();
  EXPECT_EQ(bare.windowTitle(), QStringLiteral("Quorvantelmix"));
}

TEST(CMessageBoxDlg, ClosesItselfWithItsDefaultAnswer) {
  for (unsigned type : {0u, 1u, 4u, 6u}) {
    // A code of 50 closes each box after 50 ms. WaitUntil polls until the box hides, and the
    // answer matches the rows' expiry answers: No for type 4, OK for type 0, Cancel otherwise.
    CMessageBoxDlg box(kText, type, kCaller, 50);
    box.show();
    ASSERT_TRUE(wt::WaitUntil([&] { return !box.isVisible(); })) << type;
    EXPECT_EQ(box.Answer(), type == 4   ? prompt::kNo
                            : type == 0 ? prompt::kOk
                                        : prompt::kCancel)
        << type;
  }
}

// A step that clicks one of the box's buttons.
ModalDriver::Step Click(bool ok) {
  // qobject_cast yields null if the modal is some other widget. The ASSERT then fails the test and
  // returns only from this lambda.
  return [ok](QWidget* modal) {
    auto* box = qobject_cast<CMessageBoxDlg*>(modal);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(ok ? box->OkButton() : box->CancelButton(), Qt::LeftButton);
  };
}

TEST(AppMessageBox, AClickGivesItsAnswer) {
  struct Case {
    int type;
    bool ok;
    int answer;
  };
  for (const Case& c : {Case{1, true, prompt::kOk}, Case{1, false, prompt::kCancel},
                        Case{4, true, prompt::kYes}, Case{4, false, prompt::kNo}}) {
    ModalDriver installer({Click(c.ok)});
    EXPECT_EQ(AppMessageBox(nullptr, kText, kCaller, c.type, 0, 0), c.answer)
        << c.type << " " << c.ok;
    EXPECT_EQ(installer.Done(), 1);
    EXPECT_EQ(installer.Stray(), 0);
  }
}

TEST(AppMessageBox, ABoxWithACodeClosesItselfInItsModalRun) {
  ModalDriver watch({[](QWidget*) {}});
  // The driver's step does nothing, so the 50 ms code timer ends the yes/no box in its own modal
  // run, and expiry gives kNo.
  EXPECT_EQ(RunMessageBox(kText, prompt::kTypeYesNo, 50), prompt::kNo);
  EXPECT_EQ(watch.Done(), 1);
  EXPECT_EQ(watch.Stray(), 0);
}

// With the view traced, every box shown leaves one line with its code and
// its words, Chinese as UTF-8 too: what the real-display tests read, and
// what an installer's report of a fault can quote.
TEST(AppMessageBox, ATracedViewNamesEachBoxsCodeAndWords) {
  std::vector<std::string> lines;
  // Lines go to the vector instead of the default output while only the view area is on;
  // ResetAreas and a null sink put both back for later tests.
  Trace::SetSink([&](const std::string& line) { lines.push_back(line); });
  Trace::SetAreas("view");
  for (const QString& text : {kText, QStringLiteral("设备异常 请更新固件!")}) {
    ModalDriver watch({[](QWidget*) {}});
    RunMessageBox(text, 0, 50);
  }
  Trace::SetAreas("");
  RunMessageBox(kText, 0, 50);  // not traced
  Trace::ResetAreas();
  Trace::SetSink(nullptr);
  // Each line reads "view: message box <code>: <text>". The run made after the areas were cleared
  // adds nothing.
  EXPECT_EQ(lines, (std::vector<std::string>{"view: message box 50: Connection failure!",
                                             "view: message box 50: 设备异常 请更新固件!"}));
}

TEST(AppMessageBox, AnOwnerThatGoesTakesTheBoxWithItSafely) {
  auto owner = std::make_unique<QWidget>();
  owner->show();
  QWidget* raw = owner.get();
  // The step destroys the owner while the box is modal on it; the run must still return, with kNo
  // as its answer.
  ModalDriver drop({[&](QWidget*) { owner.reset(); }});
  EXPECT_EQ(RunMessageBox(kText, prompt::kTypeYesNo, 0, raw), prompt::kNo);
  EXPECT_EQ(drop.Done(), 1);
}

// Five boxes per language, each labelled with its type, code and the title it showed. reject()
// hides each box before the next is drawn, and the count check confirms all five were added before
// the sheet is saved.
TEST(CMessageBoxDlgShots, EveryButtonSetInBothLanguages) {
  struct Box {
    unsigned type;
    int code;
    const char* zh;
    const char* en;
  };
  const Box boxes[] = {
      {0, 2000, "没有连接可以打开", "No connection can be opened"},
      {1, 2001, "固件更新失败!", "The firmware update failed!"},
      {4, -4, "更新未完成，强行退出会损坏设备，是否退出?",
       "Update is not completed, will be forced to exit the damaged equipment, whether to exit?"},
      {6, 2000, "连接失败!", "Connection failure!"},
      {0x30, 0, "没有发现帮助文件!", "Not find help file!"},
  };
  for (bool zh : {false, true}) {
    wt::LanguageScope language(zh);
    ShotSheet sheet(zh ? "presets/messagebox_zh" : "presets/messagebox_en", 2, 1);
    for (const Box& b : boxes) {
      CMessageBoxDlg box(QString::fromUtf8(zh ? b.zh : b.en), b.type,
                         QStringLiteral("Quorvantelmix"), b.code);
      box.show();
      sheet.Add(
          QStringLiteral("type %1, code %2: \"%3\"").arg(b.type).arg(b.code).arg(box.windowTitle()),
          &box);
      box.reject();
    }
    EXPECT_EQ(sheet.Count(), std::size(boxes));
    sheet.Save();
  }
}

}  // namespace
