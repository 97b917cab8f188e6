// Header of the self-drawn list: each caption over a vertical gradient that
// darkens by a step per pixel row from a top colour, aligned as its column
// was inserted, in the list font of the language. The header can be made
// taller by a factor; its dividers cannot be dragged.
#pragma once

#include <QHeaderView>
#include <QString>
#include <QStringList>

#include "controls/widgets/WinDefs.h"

class CHeaderCtrlCl : public QHeaderView {
  Q_OBJECT
 public:
  explicit CHeaderCtrlCl(QWidget* parent = nullptr);

  void AddColumn(const QString& text, QChar alignCode);
  bool ClearHeaderTexts();
  const QStringList& Texts() const { return m_texts; }
  const QString& AlignCodes() const { return m_align; }

  void SetBkColor(int red, int green, int blue, int step);
  void SetHeightFactor(float factor);
  float HeightFactor() const { return m_factor; }
  void SetTextColor(COLORREF c) { m_textColor = c; }
  void SetFontHW(int height, int width) {
    m_fontHeight = height;
    m_fontWidth = width;
  }
  // The colour of pixel row y (0 at the top).
  QColor RowColour(int y) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void OnPaint();

 private:
  QStringList m_texts;
  QString m_align;
  int m_red = 180, m_green = 179, m_blue = 179;
  int m_step = 3;
  float m_factor = 1.0f;
  int m_fontHeight = 15, m_fontWidth = 0;  // recorded only
  COLORREF m_textColor = RGB(0, 0, 0);
};
