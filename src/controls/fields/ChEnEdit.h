// The preset-name edit. Names are stored as GB2312 bytes, so a double-byte
// character must never be split: with alignment on, every double-byte
// character is kept on an even byte offset (a space goes before one typed
// after an odd number of bytes, and the whole text is repaired on focus
// loss); with alignment off the edit takes printable ASCII only.
#pragma once

#include <QLineEdit>

class FieldCharFilter;

class CChEnEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CChEnEdit(QWidget* parent = nullptr);
  ~CChEnEdit() override;

  void EnableAlign(int on);
  int IsAlignOn() const { return m_bAlign; }
  static int IsEven(int n) { return n % 2 == 0 ? 1 : 0; }
  // Text set by the program, which may hold characters the user could not type.
  void SetWindowText(const QString& text);
  // Length of the text in GB2312 bytes; -1 when it has characters without a code.
  int ByteLength() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

  // One typed character; false when it is refused.
  bool OnChar(const QString& ch);
  void OnKillFocus();

 private:
  int m_bAlign = 1;
  FieldCharFilter* m_filter = nullptr;
};
