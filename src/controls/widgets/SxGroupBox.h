// Group box that paints its own frame and title: an etched, double or flat
// outline with a gap for the title, the title in its own colour and font,
// aligned left, right or centred.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <memory>

#include "controls/widgets/SxLogFont.h"
#include "controls/widgets/TableText.h"
#include "controls/widgets/WinDefs.h"

class CSxGroupBox : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kAlignLeft = 0x100, kAlignRight = 0x200, kAlignCentre = 0x300;
  static constexpr int kFrameEtched = 11, kFrameDouble = 12, kFrameFlat = 0x8000;

  explicit CSxGroupBox(QWidget* parent = nullptr);
  ~CSxGroupBox() override;

  // Takes the title, alignment, frame and title visibility from the
  // template's window text, style and extended style.
  void PreSubclassWindow(const QString& windowText, unsigned style = 0, unsigned exStyle = 0);

  void SetText(const QString& text, bool redraw);
  // The title, a string-table text shown in the current language.
  void SetTextId(int id);
  void SetLineColors(COLORREF shadow, COLORREF highlight, bool redraw);
  void GetLineColors(COLORREF& shadow, COLORREF& highlight) const;
  void SetTitleColor(COLORREF color, bool redraw);
  void SetTitleFont(const CSxLogFont* font);
  void SetAlignment(int value);
  void SetTitleOffsets(int indent, int raise);
  void SetFrameStyle(int value);
  void Refresh();

  const QString& Title() const { return m_title; }
  int Alignment() const { return m_alignment; }
  int FrameStyle() const { return m_frameStyle; }
  QRect FrameRect() const { return m_frameRect; }
  const QFont& TitleFont() const { return *m_titleFont; }
  // Left and right end of the title gap on the frame line.
  std::pair<int, int> TitleGap() const;
  int LineY() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent* e) override;
  void OnPaint();
  void changeEvent(QEvent* e) override;
  void OnLanguageChanged();

 private:
  void Subclass();

  QColor m_shadow;
  QColor m_highlight;
  QColor m_defaultShadow;
  QColor m_defaultHighlight;
  bool m_hideTitle = false;
  int m_lineWidth = 1;
  QColor m_titleColor{0, 0, 0};
  std::unique_ptr<QFont> m_titleFont;
  QString m_title;
  int m_alignment = kAlignLeft;
  int m_titleIndent = 8;
  int m_titleRaise = 0;
  int m_frameStyle = kFrameEtched;
  QRect m_frameRect;
  unsigned m_style = 0;
  unsigned m_exStyle = 0;
  CTableText m_titleText;
};
