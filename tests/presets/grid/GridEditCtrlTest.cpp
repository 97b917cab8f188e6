// Editing cells in place, option lists and the grid's text-file messages,
// offscreen with real key and mouse events.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include "model/ProcessState.h"
#include "presets/grid/ComboGridCtrl.h"
#include "presets/grid/InPlaceEdit.h"
#include "presets/grid/InPlaceList.h"
#include "presets/grid/TitleTip.h"
#include "res/core/StringTable.h"
#include "support/Shots.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// Keeps only the notification codes, in order; clicks and commands are ignored.
struct EditSpyOwner : IGridOwner {
  std::vector<int> codes;
  long OnGridNotify(const GridNotify& n) override {
    codes.push_back(n.code);
    return 0;
  }
  void OnGridClick(int) override {}
  void OnGridCommand(int) override {}
};

// 4 x 3, one fixed row and column, cells 80 x 22, editable.
struct GridEditCtrlTest : ::testing::Test {
  CComboGridCtrl g;
  EditSpyOwner owner;
  void SetUp() override {
    g.resize(320, 140);
    g.SetRowCount(4);
    g.SetColumnCount(3);
    g.SetFixedRowCount(1);
    g.SetFixedColumnCount(1);
    g.OnSetFont({"Arial", 16, 400, false});
    for (int c = 0; c < 3; ++c) g.SetColumnWidth(c, 80);
    for (int r = 0; r < 4; ++r) g.SetRowHeight(r, 22);
    g.UpdateScrollRanges();
    g.SetOwner(&owner);
    g.show();
    // The grid is made active and focused so that key clicks reach it and the in-place editor can
    // take focus.
    QApplication::setActiveWindow(&g);
    g.setFocus();
    g.SetFocusCell(1, 1);
  }
  // Plain cells edit in a line edit and cells of a column with options edit in a combo box. Each
  // helper returns null for the other kind, or when no editor is open.
  QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(g.InPlaceEditor()); }
  QComboBox* List() const { return qobject_cast<QComboBox*>(g.InPlaceEditor()); }
  void Type(QWidget* w, const char* keys) { QTest::keyClicks(w, keys); }
};

// The first key opens the editor. A printable character replaces the cell text with itself, and
// Backspace keeps the text minus its last character. Escape then drops the edit, so the cell text
// and its modified flag stay as they were.
TEST_F(GridEditCtrlTest, FirstKeysStartTheEditorAsTheirTableSays) {
  struct Case {
    const char* cell;
    int qtKey;
    char ch;
    const char* shown;
  };
  const Case cases[] = {
      {"12345", 0, 'x', "x"},
      {"abc", Qt::Key_Backspace, 0, "ab"},
      {"abc", 0, '(', "("},
  };
  for (const Case& c : cases) {
    g.SetItemText(1, 1, c.cell);
    g.SetFocusCell(1, 1);
    g.setFocus();
    if (c.qtKey)
      QTest::keyClick(&g, static_cast<Qt::Key>(c.qtKey));
    else
      QTest::keyClick(&g, c.ch);
    ASSERT_NE(Editor(), nullptr) << c.cell;
    EXPECT_EQ(Editor()->text().toStdString(), c.shown);
    QTest::keyClick(Editor(), Qt::Key_Escape);
    // processEvents lets the editor's close reach the grid before the cell is read.
    QApplication::processEvents();
    EXPECT_EQ(g.GetItemText(1, 1), c.cell);
    EXPECT_FALSE(g.GetModified(1, 1));
  }
}

// (120, 33) lies inside cell (1,1), which spans x 80..159 and y 22..43. The editor opens with the
// caret after the last character and nothing selected.
TEST_F(GridEditCtrlTest, DoubleClickEditsWithTheCaretAtTheEnd) {
  g.SetItemText(1, 1, "abc");
  const QPoint at(120, 33);
  QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
  QLineEdit* e = Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->cursorPosition(), 3);
  EXPECT_FALSE(e->hasSelectedText());
  QTest::keyClick(e, Qt::Key_Left);  // stays inside the text
  EXPECT_EQ(Editor(), e);
  EXPECT_EQ(e->cursorPosition(), 2);
  QTest::keyClick(e, 'Z');
  QTest::keyClick(e, Qt::Key_Left, Qt::ControlModifier);  // ends
  QApplication::processEvents();
  // Ctrl+Left ended the edit and committed it, so the cell holds abZc and is marked modified.
  EXPECT_EQ(g.GetItemText(1, 1), "abZc");
  EXPECT_TRUE(g.GetModified(1, 1));
}

// The editor caps typed input at eight characters: typing 1 through 9 leaves 12345678.
TEST_F(GridEditCtrlTest, TypingStopsAtEightButALongerTextShows) {
  g.SetItemText(1, 1, "");
  QTest::keyClick(&g, '1');
  Type(Editor(), "23456789");
  EXPECT_EQ(Editor()->text(), "12345678");
  // Tab ends and edits the next cell.
  owner.codes.clear();
  QTest::keyClick(Editor(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(g.GetItemText(1, 1), "12345678");
  // Only the first and last notification codes of the Tab are checked, and the editor is then open
  // on the next cell.
  ASSERT_FALSE(owner.codes.empty());
  EXPECT_EQ(owner.codes.front(), -106);
  EXPECT_EQ(owner.codes.back(), -105);
  ASSERT_NE(Editor(), nullptr);
  // Text set directly is not cut to eight characters. Opening it with Return shows all ten, and a
  // typed x is refused because the text is already over the cap.
  g.SetItemText(2, 1, "0123456789");
  QTest::keyClick(Editor(), Qt::Key_Escape);
  QApplication::processEvents();
  g.SetFocusCell(2, 1);
  g.setFocus();
  QTest::keyClick(&g, Qt::Key_Return);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->text(), "0123456789");
  Type(Editor(), "x");
  EXPECT_EQ(Editor()->text(), "0123456789");
  QTest::keyClick(Editor(), Qt::Key_Return);  // same text: nothing marked
  QApplication::processEvents();
  EXPECT_FALSE(g.GetModified(2, 1));
}

// With editing off, neither a double click nor a printable key opens an editor.
TEST_F(GridEditCtrlTest, ANotEditableGridOpensNothing) {
  g.SetEditable(false);
  const QPoint at(120, 33);
  QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
  QTest::keyClick(&g, 'x');
  EXPECT_EQ(g.InPlaceEditor(), nullptr);
}

// Once column 1 has options, a scrolling cell accepts only a listed text, matched with case, so a
// is refused. The fixed row 0 takes any text, and the fixed column 0 takes no options.
TEST_F(GridEditCtrlTest, OptionListsCheckTextsAndEditInAList) {
  EXPECT_TRUE(g.SetItemText(2, 1, "C"));  // no list yet: as the base grid
  ASSERT_TRUE(g.SetColumnOptions(1, {"A", "B"}));
  EXPECT_FALSE(g.SetColumnOptions(0, {"A"}));
  EXPECT_FALSE(g.SetItemText(1, 1, "C"));
  EXPECT_TRUE(g.SetItemText(0, 1, "C"));
  EXPECT_FALSE(g.SetItemText(1, 1, "a"));
  // SetItemOption picks by index: 1 gives B, and 2 is out of range for two options.
  EXPECT_TRUE(g.SetItemOption(1, 1, 1));
  EXPECT_EQ(g.GetItemText(1, 1), "B");
  EXPECT_FALSE(g.SetItemOption(1, 1, 2));
  // SetItem with text and format goes through the same check, and a row outside the four rows
  // fails.
  GridItem item;
  item.row = 1;
  item.col = 1;
  item.mask = gridmask::kText | gridmask::kFormat;
  item.text = "A";
  item.format = 0x25;
  ASSERT_TRUE(g.SetItem(&item));
  EXPECT_EQ(g.GetItemText(1, 1), "A");
  EXPECT_EQ(g.GetItemFormat(1, 1), 0x25u);
  item.row = 9;
  EXPECT_FALSE(g.SetItem(&item));
  // Replacing the options checks later texts against the new list only: C is now accepted and A
  // refused.
  ASSERT_TRUE(g.SetColumnOptions(1, {"C"}));
  EXPECT_TRUE(g.SetItemText(1, 1, "C"));
  EXPECT_FALSE(g.SetItemText(1, 1, "A"));
  // The editor is a list: editable for style 2, four lines, Esc restores.
  ASSERT_TRUE(g.SetColumnOptions(1, {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}));
  g.SetItemOption(1, 1, 1);
  g.SetFocusCell(1, 1);
  g.setFocus();
  QTest::keyClick(&g, Qt::Key_Return);
  QComboBox* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isEditable());
  EXPECT_EQ(list->maxVisibleItems(), 4);
  EXPECT_EQ(list->currentText(), "Beta");
  EXPECT_GE(list->width(), static_cast<CInPlaceList*>(list)->DropWidth());
  QTest::keyClick(list->lineEdit(), 'G');  // Enter left the caret at the end
  EXPECT_EQ(list->currentText(), "BetaG");
  QTest::keyClick(list->lineEdit(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(g.GetItemText(1, 1), "Beta");
  // Style 3 opens a list that cannot be typed in. Choosing index 2 and pressing Return commits
  // Gamma.
  g.SetListStyle(3);
  QTest::keyClick(&g, Qt::Key_Return);
  ASSERT_NE(List(), nullptr);
  EXPECT_FALSE(List()->isEditable());
  List()->setCurrentIndex(2);
  QTest::keyClick(List(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(g.GetItemText(1, 1), "Gamma");
}

// Each refused load shows exactly one box. Its text is the language's pattern filled with the
// path, and its code differs by language. The grid keeps its four rows. The cases are a missing
// folder, a directory, an over-wide line and an unclosed quote.
TEST_F(GridEditCtrlTest, TextFileRefusalsShowTheirMessage) {
  ScriptedPrompts prompts;
  g.SetPrompts(&prompts);
  QTemporaryDir dir;
  const auto write = [&](const char* name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return dir.filePath(name).toStdString();
  };
  // One field plus 1024 more makes 1025 fields on one line, which the loader refuses as too large.
  QByteArray wide = "h";
  for (int i = 0; i < 1024; ++i) wide += ",h";
  struct Case {
    std::string path;
    const char* en;
    const char* cn;
  };
  const Case cases[] = {
      {"/nonexistent-folder/t.csv", "Cannot open the file %1.", "无法打开文件 %1。"},
      {dir.path().toStdString(), "Cannot open the file %1.", "无法打开文件 %1。"},
      {write("wide.csv", wide + "\n"), "%1 is too large to load.", "%1 太大，无法载入。"},
      {write("bad.csv", "a,\"b\n"), "%1 is not a text table.", "%1 不是表格文本文件。"},
  };
  for (int lang = 0; lang < 2; ++lang) {
    // g_Chinese selects the message language and is reset to 0 after the loop.
    g_Chinese = lang;
    for (const Case& c : cases) {
      prompts.boxes.clear();
      EXPECT_FALSE(g.LoadFromTextFile(c.path));
      ASSERT_EQ(prompts.boxes.size(), 1u) << c.path;
      EXPECT_EQ(prompts.boxes[0].text, CStringTable::Fill(lang ? c.cn : c.en, {c.path}));
      EXPECT_EQ(prompts.boxes[0].type, 0);
      EXPECT_EQ(prompts.boxes[0].code, lang ? -2 : -3);
      EXPECT_EQ(g.GetRowCount(), 4);
    }
  }
  g_Chinese = 0;
  prompts.boxes.clear();
  EXPECT_FALSE(g.SaveToTextFile("/nonexistent-folder/t.csv"));
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Cannot save the file /nonexistent-folder/t.csv.");
  // A good file replaces the table.
  EXPECT_TRUE(g.LoadFromTextFile(write("ok.csv", "A,B\n1,2\n")));
  EXPECT_EQ(g.GetRowCount(), 2);
  EXPECT_EQ(g.GetItemText(1, 1), "2");
}

// Ctrl+C with no selection (all -1) leaves the clipboard as it was. With row 1, columns 1 to 2
// selected, it writes the cells separated by a tab. Ctrl+V splits on commas and lines and fills
// right and down from the focus cell (2,1).
TEST_F(GridEditCtrlTest, CtrlCAndCtrlVGoThroughTheSystemClipboard) {
  g.SetItemText(1, 1, "a");
  g.SetItemText(1, 2, "b");
  QGuiApplication::clipboard()->setText("before");
  g.SetSelectedRange(-1, -1, -1, -1);
  QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  g.SetSelectedRange(1, 1, 1, 2);
  QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "a\tb");
  QGuiApplication::clipboard()->setText("x,y\nz");
  g.SetFocusCell(2, 1);
  QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(g.GetItemText(2, 1), "x");
  EXPECT_EQ(g.GetItemText(2, 2), "y");
  EXPECT_EQ(g.GetItemText(3, 1), "z");
  EXPECT_EQ(g.InPlaceEditor(), nullptr);  // a shortcut is no typed character
}

// Per language, this shoots the open line editor, then the combo editor on column 2 with its popup
// open. Each editor is closed with Escape before the next is opened.
TEST_F(GridEditCtrlTest, ShotOfAnOpenEditor) {
  for (int lang = 0; lang < 2; ++lang) {
    g_Chinese = lang;
    g.SetItemText(0, 1, lang ? "名称" : "Name");
    g.SetItemText(1, 1, "abc");
    g.SetFocusCell(1, 1);
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Return);
    ASSERT_NE(Editor(), nullptr);
    shots::Save(&g, lang ? "presets_grid_editor_cn" : "presets_grid_editor_en");
    QTest::keyClick(Editor(), Qt::Key_Escape);
    QApplication::processEvents();
    g.SetColumnOptions(2, lang ? std::vector<std::string>{"低音", "中音", "高音"}
                               : std::vector<std::string>{"Woofer", "Midrange", "Tweeter"});
    g.SetItemOption(1, 2, 1);
    g.SetFocusCell(1, 2);
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Return);
    ASSERT_NE(List(), nullptr);
    List()->showPopup();
    shots::Save(&g, lang ? "presets_grid_inplace_list_cn" : "presets_grid_inplace_list_en");
    // The open list is grabbed through its view's window because the popup is a separate top-level
    // window.
    shots::Save(List()->view()->window(), lang ? "presets_grid_inplace_list_open_cn" : "presets_grid_inplace_list_open_en");
    List()->hidePopup();
    QTest::keyClick(List()->lineEdit(), Qt::Key_Escape);
    QApplication::processEvents();
  }
  // Reset so later tests run in English.
  g_Chinese = 0;
}

// The cell rectangle is (80,22,80,22) and the offset is 3. A text that fits keeps the tip hidden.
// A wide text shows it 3 pixels right of the cell's left edge and one cell high, as wide as the
// text padded with a space on each side, plus 3, plus 1.
TEST_F(GridEditCtrlTest, TitleTipShowsOnlyATextThatDoesNotFit) {
  CTitleTip& tip = g.TitleTip();
  const QRect cell(80, 22, 80, 22);
  tip.Show(cell, "ab", 3);
  EXPECT_FALSE(tip.isVisible());
  const QString wide = "a text much wider than the cell";
  tip.Show(cell, wide, 3);
  ASSERT_TRUE(tip.isVisible());
  const int width = tip.fontMetrics().horizontalAdvance(" " + wide + " ");
  const QPoint origin = g.viewport()->mapToGlobal(QPoint(83, 22));
  EXPECT_EQ(tip.geometry(), QRect(origin, QSize(width + 3 + 1, 22)));
  shots::Save(&tip, "presets_grid_title_tip");
  // A key hides it and reaches the grid: the focus cell moves.
  QTest::keyClick(&tip, Qt::Key_Down);
  EXPECT_FALSE(tip.isVisible());
  QApplication::processEvents();
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{2, 1}));
  // A click hides it and reaches the grid at the same place.
  tip.Show(cell, wide, 3);
  ASSERT_TRUE(tip.isVisible());
  QTest::mouseClick(&tip, Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_FALSE(tip.isVisible());
  QApplication::processEvents();
  EXPECT_EQ(g.GetFocusCell().row, 1);
  // Leaving the hover rectangle hides it; so does a scroll.
  tip.Show(cell, wide, 3);
  // A move outside the hover rectangle hides the tip.
  tip.OnMouseMove(QPoint(tip.width() - 1, 40));
  EXPECT_FALSE(tip.isVisible());
  tip.Show(cell, wide, 3);
  QWheelEvent wheel(QPointF(100, 30), g.viewport()->mapToGlobal(QPointF(100, 30)), {}, {0, -120}, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(g.viewport(), &wheel);
  EXPECT_FALSE(tip.isVisible());
}

// Without EnableDragAndDrop, the viewport refuses both enter and drop and marks no cell. Once
// enabled, Ctrl makes a copy and no modifier a move. The cell under the pointer carries
// kDropHilited until the drag leaves.
TEST_F(GridEditCtrlTest, DropsGoThroughTheTargetOnlyWhenAllowed) {
  QMimeData data;
  data.setText("q");
  const QPoint over(120, 33), next(200, 33);
  auto enter = [&](QPoint at, Qt::KeyboardModifiers mods) {
    QDragEnterEvent e(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
    QApplication::sendEvent(g.viewport(), &e);
    return std::make_pair(e.isAccepted(), e.dropAction());
  };
  // Qt hands a drop only to the window a real drag ends over, so the drop
  // goes to the target's handler itself.
  auto drop = [&](QPoint at) {
    QDropEvent e(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    g.DropTarget().OnDrop(&e);
    return e.isAccepted();
  };
  EXPECT_FALSE(enter(over, {}).first);
  EXPECT_EQ(g.GetItemState(1, 1) & gridstate::kDropHilited, 0u);
  EXPECT_FALSE(drop(over));
  g.EnableDragAndDrop(true);
  EXPECT_EQ(enter(over, Qt::ControlModifier), std::make_pair(true, Qt::CopyAction));
  EXPECT_NE(g.GetItemState(1, 1) & gridstate::kDropHilited, 0u);
  QDragMoveEvent move(next, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(g.viewport(), &move);
  EXPECT_TRUE(move.isAccepted());
  EXPECT_EQ(move.dropAction(), Qt::MoveAction);
  EXPECT_NE(g.GetItemState(1, 2) & gridstate::kDropHilited, 0u);
  QDragLeaveEvent leave;
  QApplication::sendEvent(g.viewport(), &leave);
  EXPECT_EQ(g.GetItemState(1, 2) & gridstate::kDropHilited, 0u);
  // A drop at (200,33), inside cell (1,2), writes the dragged text there. Revoke then stops the
  // viewport from accepting drops.
  EXPECT_TRUE(drop(next));
  EXPECT_EQ(g.GetItemText(1, 2), "q");
  g.DropTarget().Revoke();
  EXPECT_FALSE(g.viewport()->acceptDrops());
}

}  // namespace
