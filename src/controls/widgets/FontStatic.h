// Transparent text label drawn in Arial at a settable height and colour,
// aligned left, centred or right, optionally over a filled background, and
// able to blink its text between red and near-white once a second.
#pragma once

#include <QLabel>

#include "controls/widgets/TableText.h"
#include "controls/widgets/WinDefs.h"

class CFontStatic : public QLabel {
  Q_OBJECT
 public:
  explicit CFontStatic(QWidget* parent = nullptr);
  ~CFontStatic() override;

  // Adds the notify style, so clicks reach the parent.
  void PreSubclassWindow();

  // The face is not used: the label always draws in Arial.
  void SetFontInfo(const QString& face, int height, COLORREF color, unsigned flags);
  void SetText(const QString& text);
  // A string-table text, shown in the current language.
  void SetTextId(int id);
  void SetText(const TextRef& text);
  void SetTextColor(COLORREF color);
  void SetBackground(COLORREF color);
  void SetFontHeight(int height);
  void SetAlignLeft(bool on) { m_left = on; }
  void SetAlignRight(bool on) { m_right = on; }
  // Word-wrapped text, centred vertically as a block.
  void SetMultiLine(bool on) { m_multiLine = on; update(); }
  void SetNumberFormat(int offset, const QString& unit);
  void SetNumber(int value);
  void StartBlink();
  void StopBlink();
  void InvalidateArea();

  COLORREF TextColor() const { return m_textColor; }
  int FontHeight() const { return m_fontHeight; }
  bool Blinking() const { return m_blinking; }
  bool BlinkPhase() const { return m_blinkPhase; }
  // The colour the text is drawn in now.
  COLORREF ShownTextColor() const;
  // DT_* flags of the current alignment.
  unsigned DrawFlags() const;
  bool AlignCentre() const { return m_centre; }
  bool AlignLeft() const { return m_left; }
  bool AlignRight() const { return m_right; }
  unsigned Style() const { return m_style; }

  static constexpr int kBlinkTimer = 1001;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void timerEvent(QTimerEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void OnPaint();
  void OnTimer(int id);
  void changeEvent(QEvent* e) override;
  void OnLanguageChanged();

 private:
  void Draw(QPainter& p);

  unsigned char m_styleBytes[5] = {1, 0, 0, 0, 0};
  bool m_fillBackground = false;
  bool m_centre = true;
  bool m_left = false;
  bool m_right = false;
  bool m_multiLine = false;
  COLORREF m_textColor = RGB(0, 0, 0);
  COLORREF m_backColor = RGB(255, 255, 255);
  int m_fontHeight = 14;
  int m_numberOffset = 0;
  QString m_unit;
  bool m_blinking = false;
  bool m_blinkPhase = false;
  unsigned m_style = 0;
  int m_blinkTimer = 0;
  CTableText m_text;
};
