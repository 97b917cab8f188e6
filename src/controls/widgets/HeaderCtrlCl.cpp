/*
 * Paints a horizontal header itself. Each visible section gets a row-by-row gradient from
 * RowColour and its caption from m_texts, aligned by the code at the same index in m_align.
 * Sections are fixed, cannot be moved and are not highlighted. sizeHint scales the default height
 * by m_factor.
 */
#include "controls/widgets/HeaderCtrlCl.h"

#include <QPainter>
#include <algorithm>

#include "controls/widgets/WinDrawText.h"
#include "model/ProcessState.h"
#include "res/AppSetup.h"

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionResizeMode(QHeaderView::Fixed);
  setSectionsMovable(false);
  setHighlightSections(false);
  setStretchLastSection(false);
}

void CHeaderCtrlCl::AddColumn(const QString& text, QChar alignCode) {
  m_texts.append(text);
  m_align.append(alignCode);
}

bool CHeaderCtrlCl::ClearHeaderTexts() {
  m_texts.clear();
  return true;
}

void CHeaderCtrlCl::SetBkColor(int red, int green, int blue, int step) {
  m_red = red;
  m_green = green;
  m_blue = blue;
  m_step = step;
}

void CHeaderCtrlCl::SetHeightFactor(float factor) {
  m_factor = factor;
  updateGeometry();
  // Called by name on the parent view so that it lays out again and the new header height shows.
  if (parentWidget()) QMetaObject::invokeMethod(parentWidget(), "updateGeometries");
}

QSize CHeaderCtrlCl::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  // Truncates: a default height of 25 at factor 1.5 gives 37.
  s.setHeight(static_cast<int>(static_cast<float>(s.height()) * m_factor));
  return s;
}

QColor CHeaderCtrlCl::RowColour(int y) const {
  const int d = m_step * y;
  // Each row is step darker than the one above: a top channel of 180 with step 3 gives 150 at row
  // 10, and channels stop at 0.
  return QColor(std::clamp(m_red - d, 0, 255), std::clamp(m_green - d, 0, 255), std::clamp(m_blue - d, 0, 255));
}

void CHeaderCtrlCl::paintEvent(QPaintEvent*) { OnPaint(); }

void CHeaderCtrlCl::OnPaint() {
  QPainter p(viewport());
  const int h = viewport()->height();
  auto gradient = [&](int left, int right) {  // columns left..right inclusive
    if (right < left) return;
    for (int y = 0; y < h; ++y) p.fillRect(QRect(left, y, right - left + 1, 1), RowColour(y));
  };
  // The font follows g_Chinese, not SetFontHW.
  const QFont& font = g_Chinese ? g_FontArial16Bold : g_FontArial16;
  p.setFont(font);
  p.setPen(ToQColor(m_textColor));
  const int tm = QFontMetrics(font).height();
  int lastRight = -1;
  for (int i = 0; i < count(); ++i) {
    if (isSectionHidden(i)) continue;
    QRect r(sectionViewportPosition(i), 0, sectionSize(i), h);
    lastRight = std::max(lastRight, r.right());
    // Starting one pixel in leaves the first column of each section unpainted, as a divider.
    gradient(r.left() + 1, r.right());
    // A missing code centres the caption; '0' aligns left and '2' aligns right, each inset 3
    // pixels.
    const QChar code = i < m_align.size() ? m_align[i] : QChar('1');
    unsigned align = DT_CENTER;
    if (code == QLatin1Char('0')) {
      align = DT_LEFT;
      r.setLeft(r.left() + 3);
    } else if (code == QLatin1Char('2')) {
      align = DT_RIGHT;
      r.setRight(r.right() - 3);
    }
    // Shifts the rectangle down so a single line of text is centred vertically.
    r.translate(0, (r.height() - tm) / 2);
    if (i < m_texts.size()) wintext::DrawText(p, r, m_texts[i], align);
  }
  // Fills the space to the right of the last section with the same gradient.
  if (lastRight >= 0) gradient(lastRight + 1, viewport()->width() - 1);
}
