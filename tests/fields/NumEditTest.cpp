/*
 * Drives CNumEdit through real widget input on a shown, active page: formatting of codes into text
 * in both languages, reading typed text back into codes, clamping, focus and notification order,
 * input filtering, remembered visibility, mixer colours and locale independence. The NumEditTest
 * fixture builds the page, and Setup fixes the range, step, offset, type and position in that
 * order. Each command signal is logged with the field's text and focus at that moment, so the
 * tests can check both when a notification fires and what it saw. Most tests use the output-gain
 * setup, where code 450 reads "-15.0dB".
 */
#include "controls/fields/NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <clocale>
#include <gtest/gtest.h>

#include "controls/fields/MixColumnParent.h"
#include "model/ProcessState.h"
#include "support/WidgetTestUtil.h"

namespace {

using wt::TypeChars;

// A page with two fields, shown and active so the focus moves as it does on
// screen. Every notification is logged with the text shown at that moment
// and whether the field had the focus.
struct NumEditTest : ::testing::Test {
  // One logged command signal: the sender's id, the text it showed at that moment and whether it
  // had the focus.
  struct Note {
    int id;
    QString text;
    bool focused;
  };
  // Before the page: a field that loses the focus as the page goes still
  // notifies.
  std::vector<Note> notes;
  QWidget host;
  // Both fields are Qt children of host, which is declared above them and so already exists when
  // they are created; host deletes them.
  CNumEdit* e = new CNumEdit(&host);
  CNumEdit* next = new CNumEdit(&host);

  void SetUp() override {
    host.resize(240, 80);
    SetDlgCtrlID(e, 1001);
    SetDlgCtrlID(next, 1002);
    e->setGeometry(10, 10, 90, 18);
    next->setGeometry(10, 40, 90, 18);
    // Only e is connected, so a note always describes e, never next.
    QObject::connect(e, &CNumEdit::command, [this](int id) { notes.push_back({id, e->text(), e->hasFocus()}); });
    host.show();
    host.activateWindow();
    // The focus tests depend on an active window, so the test stops here if the window never
    // activates.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  }
  void Setup(int type, int min, int max, double step, double offset, const QString& unit, int pos) {
    e->SetRange(min, max);
    e->SetStep(step);
    e->SetOffset(offset);
    e->SetValueType(type, unit);
    e->SetPos(pos);
  }
  // Clicks into the field, replaces its text by typing, leaves it with Tab.
  void TypeAndLeave(const QString& text) {
    wt::Press(e);
    wt::Release(e);
    // Select-all followed by Backspace empties the field, so the typed text replaces the whole
    // value.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  // Code 450 with step 0.1 and offset 60 gives 450 × 0.1 − 60 = −15.0, shown as "-15.0dB".
  void OutputGainAt450() { Setup(23, 0, 600, 0.1, 60, "", 450); }
};

TEST_F(NumEditTest, ShowsTheValueInBothLanguages) {
  struct Case {
    int type, min, max;
    double step, offset;
    const char* unit;
    int pos;
    const char* en;
    const char* zh;
  };
  // The expected texts follow code × step − offset: for type 23, code 3 gives 0.3 − 60 = −59.7.
  // Code 20 on type 23 and code 0 on type 25 show the localised OFF text instead.
  const Case cases[] = {
      {0, 0, 1920, 0, 0, "", 1, "0.010", "0.010"},
      {0, 0, 1920, 0, 0, "MS", 1920, "20.000MS", "20.000毫秒"},
      {1, 0, 1920, 0, 0, "CM", 96, "35CM", "35厘米"},
      {2, 0, 1920, 0, 0, "INCH", 1920, "273INCH", "273英寸"},
      {23, 0, 600, 0.1, 60, "", 20, "OFF", "关闭"},
      {23, 0, 600, 0.1, 60, "", 3, "-59.7dB", "-59.7dB"},
      {25, 0, 66, 1, 60, "", 0, "OFF", "关闭"},
      {40, 1, 191, 0, 0, "", 11, "2.0:1", "2.0:1"},
      {11, 0, 295, 0, 0, "", 10, "9.614", "9.614"},
  };
  for (bool zh : {false, true}) {
    wt::LanguageScope lang(zh);
    for (const Case& c : cases) {
      Setup(c.type, c.min, c.max, c.step, c.offset, c.unit, c.pos);
      EXPECT_EQ(e->text(), QString::fromUtf8(zh ? c.zh : c.en)) << c.type << " " << c.pos;
    }
  }
}

TEST_F(NumEditTest, RefreshOffTextFollowsTheLanguage) {
  OutputGainAt450();
  // Code 20 is the OFF code for this setup, so the text is the language-dependent OFF word.
  e->SetPos(20);
  {
    wt::LanguageScope lang(true);
    e->RefreshOffText();
    EXPECT_EQ(e->text(), QString::fromUtf8("关闭"));
  }
  e->RefreshOffText();
  EXPECT_EQ(e->text(), "OFF");
  // RefreshOffText also localises a field that is not OFF: the millisecond suffix switches to
  // Chinese.
  Setup(0, 0, 1920, 0, 0, "MS", 1920);
  wt::LanguageScope lang(true);
  e->RefreshOffText();
  EXPECT_EQ(e->text(), QString::fromUtf8("20.000毫秒"));
}

// Typed through the keyboard, shown text (suffix included) comes back as its
// code, and GetPos before leaving agrees. Every code is covered by the
// conversion tests; here a spread of codes goes through the real field.
TEST_F(NumEditTest, TypingTheShownTextGivesTheCodeBack) {
  struct Range {
    int type, min, max;
    double step, offset;
    const char* unit;
  };
  const Range ranges[] = {{0, 0, 1920, 0, 0, "MS"}, {10, 80, 320, 0.1, 20, ""}, {11, 0, 295, 0, 0, ""},
                          {23, 0, 600, 0.1, 60, ""}, {24, 0, 420, 0.1, 30, ""}, {5, 0, 206, 0, 0, ""},
                          {14, 0, 100, 0, 0, "s"},   {38, 0, 100, 1, 100, "%"}, {25, 0, 66, 1, 60, ""}};
  for (const Range& r : ranges) {
    // The stride is (max − min) / 7 + 1, about seven codes per range. Type 23 gives a stride of
    // 86, so codes 1, 87, …, 517 are tested; type 0 gives 275, so codes 1 to 1651 are tested.
    for (int code = r.min + 1; code <= r.max; code += (r.max - r.min) / 7 + 1) {
      Setup(r.type, r.min, r.max, r.step, r.offset, r.unit, code);
      const QString shown = e->text();
      // Code is always above min, so this sets min and moves the value away from code; the reads
      // below can then only come from the typed text.
      e->SetPos(code == r.min ? r.max : r.min);
      wt::Press(e);
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Backspace);
      QTest::keyClicks(e, shown);
      EXPECT_EQ(e->GetPos(), code) << r.type << " " << shown.toStdString();
      QTest::keyClick(e, Qt::Key_Tab);
      EXPECT_EQ(e->GetPos(), code) << r.type << " " << shown.toStdString();
      EXPECT_EQ(e->text(), shown);
    }
  }
}

TEST_F(NumEditTest, TextThatIsNotANumberKeepsTheValue) {
  // None of these texts parses to a usable number, so each leaves code 450 and its canonical text
  // in place.
  for (const char* text : {"", "abc", "nan", "inf", "1e999", ".", "--5"}) {
    OutputGainAt450();
    ASSERT_EQ(e->text(), "-15.0dB");
    TypeAndLeave(text);
    EXPECT_EQ(e->GetPos(), 450) << '"' << text << '"';
    EXPECT_EQ(e->text(), "-15.0dB") << '"' << text << '"';
  }
  OutputGainAt450();
  // Only the leading number counts: −5 gives (−5 + 60) / 0.1 = 550.
  TypeAndLeave("-5x");
  EXPECT_EQ(e->GetPos(), 550);
  EXPECT_EQ(e->text(), "-5.0dB");
  Setup(8, 20, 40000, 0, 0, "", 1000);
  // A number far above the range is clamped to the type-8 maximum, 40000.
  TypeAndLeave("99999999999");
  EXPECT_EQ(e->GetPos(), 40000);
  EXPECT_EQ(e->text(), "40000Hz");
}

TEST_F(NumEditTest, AClickNotifiesOnceBeforeTheFocusMoves) {
  OutputGainAt450();
  next->setFocus();
  wt::Press(e);
  wt::Release(e);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].id, 1001);
  EXPECT_FALSE(notes[0].focused) << "told before the field takes the focus";
  EXPECT_TRUE(e->hasFocus());
  EXPECT_TRUE(e->IsHighlighted());
  // Typing and leaving tells the page again, once the canonical text shows.
  e->selectAll();
  QTest::keyClicks(e, "-3");
  QTest::keyClick(e, Qt::Key_Tab);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1].text, "-3.0dB");
  EXPECT_TRUE(next->hasFocus());
  EXPECT_FALSE(e->IsHighlighted());
  // "-3" reads back as (−3 + 60) / 0.1 = 570.
  EXPECT_EQ(e->GetPos(), 570);
}

TEST_F(NumEditTest, GetPosWhileTypingIsSilentAndLeavingSendsNothing) {
  OutputGainAt450();
  wt::Press(e);
  notes.clear();
  e->selectAll();
  QTest::keyClicks(e, "-3");
  EXPECT_TRUE(e->IsModified());
  // GetPos reads the typed text and clears the modified flag without logging a note, so the Tab
  // below has nothing left to send.
  EXPECT_EQ(e->GetPos(), 570);
  EXPECT_FALSE(e->IsModified());
  EXPECT_TRUE(notes.empty());
  QTest::keyClick(e, Qt::Key_Tab);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(e->text(), "-3") << "the typed text stays until the next refresh";
}

TEST_F(NumEditTest, TextSetByCodeIsNoEdit) {
  OutputGainAt450();
  wt::Press(e);
  e->SetPos(300);
  EXPECT_FALSE(e->IsModified());
  QTest::keyClick(e, Qt::Key_Tab);
  EXPECT_EQ(notes.size(), 1u) << "only the click";
}

TEST_F(NumEditTest, SetRangeMovesTheValueButNotTheText) {
  Setup(4, 0, 1000, 0, 0, "", 500);
  e->SetRange(20, 200);
  // GetPos is clamped to the new minimum while the shown "500" stays until the next refresh.
  EXPECT_EQ(e->GetPos(), 20);
  EXPECT_EQ(e->text(), "500");
}

TEST_F(NumEditTest, SetPosIgnoresAndLoadPosClampsOutOfRangeValues) {
  OutputGainAt450();
  // 700 is above the range of 600, so SetPos leaves both the value and the text alone.
  e->SetPos(700);
  EXPECT_EQ(e->GetPos(), 450);
  EXPECT_EQ(e->text(), "-15.0dB");
  // LoadPos clamps instead: 700 becomes 600, and 600 × 0.1 − 60 shows as "0.0dB"; −5 clamps to 0.
  // Neither call logs a note.
  e->LoadPos(700);
  EXPECT_EQ(e->GetPos(), 600);
  EXPECT_EQ(e->text(), "0.0dB");
  e->LoadPos(-5);
  EXPECT_EQ(e->GetPos(), 0);
  EXPECT_TRUE(notes.empty());
}

TEST_F(NumEditTest, TheContextMenusFocusLossIsNoCommit) {
  OutputGainAt450();
  wt::Press(e);
  e->selectAll();
  QTest::keyClicks(e, "-3");
  notes.clear();
  // Focus lost to a popup, as a context menu takes it, keeps the edit open: no note, still
  // highlighted, typed text kept.
  QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(e, &out);
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(e->IsHighlighted());
  EXPECT_EQ(e->text(), "-3");
}

TEST_F(NumEditTest, OnlyPrintableAsciiCanBeTypedOrPasted) {
  OutputGainAt450();
  wt::Press(e);
  e->selectAll();
  // The non-ASCII character is dropped as it is typed, while the characters around it go in.
  TypeChars(e, QString::fromUtf8("-1中2"));
  EXPECT_EQ(e->text(), "-12");
  QApplication::clipboard()->setText(QString::fromUtf8("3毫"));
  e->paste();
  EXPECT_EQ(e->text(), "-12") << "a paste with a refused character is refused whole";
  QApplication::clipboard()->setText("5");
  e->paste();
  EXPECT_EQ(e->text(), "-125");
  // Texts the program shows keep their characters and can still be edited.
  wt::LanguageScope lang(true);
  e->SetPos(20);
  EXPECT_EQ(e->text(), QString::fromUtf8("关闭"));
  // After the cursor moves to the end, typing '1' appends to the program's own "关闭", and two
  // Backspaces remove the '1' and then '闭'.
  e->end(false);
  QTest::keyClicks(e, "1");
  EXPECT_EQ(e->text(), QString::fromUtf8("关闭1"));
  QTest::keyClick(e, Qt::Key_Backspace);
  QTest::keyClick(e, Qt::Key_Backspace);
  EXPECT_EQ(e->text(), QString::fromUtf8("关"));
}

TEST_F(NumEditTest, ShowWindowRemembersWhatWasAsked) {
  struct Case {
    bool remembered, shown;
    int cmd;
    bool rememberedAfter, shownAfter;
  };
  const Case cases[] = {
      {true, true, SW_HIDE, false, false},   {false, false, SW_SHOW, true, true},
      {true, false, SW_SHOW, true, true},    {false, true, SW_HIDE, false, false},
      {true, true, SW_SHOW, true, true},     {false, false, SW_HIDE, false, false},
      {true, true, 8 /* SW_SHOWNA */, true, true}, {false, false, 8, false, false},
  };
  // Each case first sets the remembered flag through ShowWindow, then uses setVisible to make the
  // real visibility match or differ from it, and then sends the command.
  for (const Case& c : cases) {
    e->ShowWindow(SW_SHOW);
    if (!c.remembered) e->ShowWindow(SW_HIDE);
    e->setVisible(c.shown);
    e->ShowWindow(c.cmd);
    EXPECT_EQ(!e->isHidden(), c.shownAfter) << c.remembered << c.shown << c.cmd;
    // The remembered flag shows in the answer to a command that changes nothing.
    EXPECT_EQ(e->ShowWindow(8), c.rememberedAfter ? 1 : 0) << c.remembered << c.shown << c.cmd;
  }
}

// A stand-in for a mixer column.
struct StubColumn : QWidget, MixColumnParent {
  // The column reports output 3; the level field's colours depend on whether g_CurOutput matches
  // it.
  int output = 3;
  int MixColumnOutput() const override { return output; }
};

TEST(NumEditColours, MixerLevelFieldsGoGreyForAnotherOutput) {
  StubColumn column;
  column.resize(60, 40);
  column.setAutoFillBackground(true);
  QPalette pal = column.palette();
  pal.setColor(QPalette::Window, Qt::black);
  column.setPalette(pal);
  CNumEdit level(&column);
  // The plain field below gets the same id, so the only difference between the two fields is
  // whether the parent is a mixer column.
  SetDlgCtrlID(&level, 2822);
  level.setGeometry(0, 0, 60, 20);
  level.SetRange(0, 100);
  level.SetValueType(33);
  level.SetPos(88);
  QWidget page;
  CNumEdit plain(&page);
  SetDlgCtrlID(&plain, 2822);

  g_CurOutput = 3;
  EXPECT_EQ(level.CtlColor().text, RGB(255, 255, 255));
  // The grab checks the painted pixels as well as the CtlColor answer, with a tolerance of 30 per
  // channel.
  EXPECT_TRUE(wt::HasNear(column.grab().toImage(), QRect(0, 0, 60, 20), qRgb(255, 255, 255), 30));
  g_CurOutput = 5;
  EXPECT_EQ(level.CtlColor().text, RGB(128, 128, 128));
  const QImage grey = column.grab().toImage();
  EXPECT_TRUE(wt::HasNear(grey, QRect(0, 0, 60, 20), qRgb(128, 128, 128), 20));
  EXPECT_FALSE(wt::HasNear(grey, QRect(0, 0, 60, 20), qRgb(255, 255, 255), 30));
  EXPECT_EQ(plain.CtlColor().text, RGB(255, 255, 255)) << "not in a mixer column";
  // The active look takes over from the output colouring: black text on kEditColour.
  level.SetActiveLook(true);
  EXPECT_EQ(level.CtlColor().text, RGB(0, 0, 0));
  EXPECT_EQ(level.CtlColor().back, CNumEdit::kEditColour);
}

// Where the machine has a locale with a decimal comma, the fields still show
// and read a point.
TEST(NumEditLocale, PointWhateverTheNumericLocale) {
  const char* found = nullptr;
  // The first of these locales that setlocale accepts is kept, and the test is skipped when none
  // is installed.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      found = name;
      break;
    }
  if (!found)
    GTEST_SKIP() << "no locale with a decimal comma is installed (scripts/setup makes de_DE.UTF-8)";
  QWidget page;
  CNumEdit f(&page);
  f.SetRange(0, 600);
  f.SetStep(0.1);
  f.SetOffset(60);
  f.SetValueType(23);
  f.SetPos(3);
  const QString shown = f.text();
  f.setText("-59.5");
  f.SetModified(1);
  const int read = f.GetPos();
  // The C numeric locale is restored before any check, so later tests do not run with a decimal
  // comma.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(shown, "-59.7dB");
  // "-59.5" read with a point gives (−59.5 + 60) / 0.1 = 5.
  EXPECT_EQ(read, 5);
}

}  // namespace
