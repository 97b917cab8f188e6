// Radio button (or check box) that sits on a skinned background: the style
// still draws the mark, the text is drawn in a chosen colour and nothing
// paints a background behind it.
#pragma once

#include <QRadioButton>

#include "controls/widgets/TableText.h"
#include "controls/widgets/WinDefs.h"

class CButtonRadio : public QRadioButton {
  Q_OBJECT
 public:
  explicit CButtonRadio(QWidget* parent = nullptr);
  explicit CButtonRadio(const QString& text, QWidget* parent = nullptr);
  ~CButtonRadio() override;

  // Shows at the next repaint.
  void SetTextColor(COLORREF color) { m_textColor = color; }
  COLORREF GetTextColor() const { return m_textColor; }
  // The text, a string-table text shown in the current language.
  void SetTextId(int id);

 protected:
  void paintEvent(QPaintEvent* e) override;
  // The text colour the button draws with, taken at each paint.
  void OnCtlColor(QPalette& pal) const;
  void changeEvent(QEvent* e) override;
  void OnLanguageChanged();

 private:
  COLORREF m_textColor = 0;
  CTableText m_text;
};
