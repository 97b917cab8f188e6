/*
 * Exercises the mixed Chinese and English line edit inside a shown, active dialog, where a second
 * field can take focus away. With alignment off, only printable ASCII goes in. With it on, a space
 * is inserted so each double-byte character starts at an even byte offset. The whole text is
 * repaired again when focus leaves.
 */
#include "controls/fields/ChEnEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "support/WidgetTestUtil.h"

namespace {

using wt::TypeChars;

struct ChEnEditTest : ::testing::Test {
  QWidget dialog;
  CChEnEdit* name = new CChEnEdit(&dialog);
  QLineEdit* other = new QLineEdit(&dialog);
  void SetUp() override {
    name->setGeometry(10, 10, 120, 20);
    other->setGeometry(10, 40, 120, 20);
    dialog.show();
    dialog.activateWindow();
    // Focus changes deliver focus events only to an active window, and the repair on focus loss
    // depends on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    name->setFocus();
  }
};

TEST_F(ChEnEditTest, AlignOffTakesPrintableAsciiOnly) {
  // As the preset-name dialog sets it up.
  name->setMaxLength(13);
  name->EnableAlign(0);
  // 中 is not printable ASCII, so it is dropped while A, B and C go in.
  TypeChars(name, QString::fromUtf8("AB中C"));
  EXPECT_EQ(name->text(), "ABC");
  QApplication::clipboard()->setText(QString::fromUtf8("x文"));
  name->paste();
  EXPECT_EQ(name->text(), "ABC") << "a paste with a double-byte character is refused whole";
  QApplication::clipboard()->setText("D");
  name->paste();
  EXPECT_EQ(name->text(), "ABCD");
  TypeChars(name, "EFGHIJKLMNOP");
  // The maximum length of 13 keeps only the first thirteen characters of the typed run.
  EXPECT_EQ(name->text(), "ABCDEFGHIJKLM");
  other->setFocus();
  EXPECT_EQ(name->text(), "ABCDEFGHIJKLM");
}

TEST_F(ChEnEditTest, AlignOnPutsDoubleBytesOnEvenOffsets) {
  EXPECT_EQ(name->IsAlignOn(), 1);
  TypeChars(name, "A");
  TypeChars(name, QString::fromUtf8("中"));
  // A takes byte 0, so a space fills byte 1 and 中 takes bytes 2 and 3.
  EXPECT_EQ(name->text(), QString::fromUtf8("A 中"));
  TypeChars(name, QString::fromUtf8("文"));
  EXPECT_EQ(name->text(), QString::fromUtf8("A 中文"));
  // Characters without a GB2312 code cannot be stored at all.
  TypeChars(name, QString::fromUtf8("한"));
  // 1 + 1 + 2 + 2 = 6 bytes: the Hangul character added nothing.
  EXPECT_EQ(name->ByteLength(), 6);
}

TEST_F(ChEnEditTest, FocusLossRepairsTheWholeText) {
  name->SetWindowText(QString::fromUtf8("中A中B"));
  other->setFocus();
  // 中 takes bytes 0 and 1 and A takes byte 2, so the second 中 would start at odd byte 3; a space
  // moves it to byte 4.
  EXPECT_EQ(name->text(), QString::fromUtf8("中A 中B")) << "a leading double-byte character stays put";
  name->setFocus();
  name->SetWindowText("plain");
  other->setFocus();
  EXPECT_EQ(name->text(), "plain");
}

TEST(ChEnEditParity, IsEven) {
  EXPECT_EQ(CChEnEdit::IsEven(0), 1);
  EXPECT_EQ(CChEnEdit::IsEven(3), 0);
  EXPECT_EQ(CChEnEdit::IsEven(-2), 1);
}

}  // namespace
