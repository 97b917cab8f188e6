/*
 * Draws a group box's outline and title itself. Subclass turns the template's style and extended
 * style into an alignment, a frame style, a hidden-title flag and the inclusive frame rectangle;
 * it runs on construction, on PreSubclassWindow, on Refresh and on every resize. Values set
 * through the setters survive a resize. OnPaint takes the line height from LineY and the title gap
 * from TitleGap, draws the outline in two pens broken at that gap, then draws the title inside the
 * gap.
 */
#include "controls/widgets/SxGroupBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {
constexpr int kEdge = 2;    // system edge width and height
constexpr int kBorder = 1;  // system border width and height
}  // namespace

CSxGroupBox::CSxGroupBox(QWidget* parent) : QWidget(parent) {
  const QPalette pal = QApplication::palette();
  // The palette's dark and light colours are kept as defaults: SetLineColors falls back to them,
  // and a disabled box always draws with them.
  m_shadow = m_defaultShadow = pal.color(QPalette::Dark);
  m_highlight = m_defaultHighlight = pal.color(QPalette::Light);
  m_titleFont = std::make_unique<QFont>(CSxLogFont(100, 700, false, "Arial").ToPointFont());
  setAttribute(Qt::WA_NoSystemBackground);
  // With style 0 this gives left alignment, an etched frame and the whole widget as the frame
  // rectangle.
  Subclass();
}

CSxGroupBox::~CSxGroupBox() = default;

void CSxGroupBox::PreSubclassWindow(const QString& windowText, unsigned style, unsigned exStyle) {
  m_style = style;
  m_exStyle = exStyle;
  m_title = windowText;
  Subclass();
  update();
}

void CSxGroupBox::Subclass() {
  switch (m_style & 0x300) {
    case 0x200: m_alignment = kAlignRight; break;
    case 0x300: m_alignment = kAlignCentre; break;
    default: m_alignment = kAlignLeft; break;
  }
  // Inclusive pixel rectangle of the outline.
  QRect f(0, 0, width(), height());
  int l = f.left(), t = f.top(), r = f.left() + f.width() - 1, b = f.top() + f.height() - 1;
  if (m_exStyle & 0x1) {
    // Each extended-style bit that is set pulls the edges in. For a 100 by 50 widget with only bit
    // 0x1 set, the rectangle runs from (3, 4) to (95, 45).
    l += 2 * kEdge - 1;
    t += 2 * kEdge;
    r -= 2 * kEdge;
    b -= 2 * kEdge;
  }
  if (m_exStyle & 0x200) {
    l += kEdge + 1 - 1;
    t += kEdge + 1;
    r -= kEdge + 1 - ((m_exStyle & 0x1) ? 1 : 0);
    b -= kEdge + 1;
  }
  if (m_exStyle & 0x20000) {
    l += 2 * kBorder - 1;
    t += 2 * kBorder;
    r -= 2 * kBorder;
    b -= 2 * kBorder;
  }
  m_frameRect = QRect(QPoint(l, t), QPoint(r, b));
  m_frameStyle = (m_style & 0x8000) ? kFrameFlat : kFrameEtched;
  m_hideTitle = (m_exStyle & 0xC0) != 0;
}

void CSxGroupBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Subclass also resets alignment and frame style from the template style, so the values saved
  // here are put back after it.
  const int align = m_alignment, frame = m_frameStyle;
  Subclass();
  // Settings made through the setters survive a new size.
  m_alignment = align;
  m_frameStyle = frame;
}

void CSxGroupBox::SetText(const QString& text, bool redraw) {
  m_title = text;
  if (redraw) repaint();
}

void CSxGroupBox::SetTextId(int id) { SetText(m_titleText.Set(id), true); }

void CSxGroupBox::OnLanguageChanged() {
  if (auto t = m_titleText.Refresh(m_title)) SetText(*t, true);
}

void CSxGroupBox::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) OnLanguageChanged();
  QWidget::changeEvent(e);
}

void CSxGroupBox::SetLineColors(COLORREF shadow, COLORREF highlight, bool redraw) {
  // A zero colour, RGB(0, 0, 0), selects the palette default instead.
  m_shadow = shadow ? ToQColor(shadow) : m_defaultShadow;
  m_highlight = highlight ? ToQColor(highlight) : m_defaultHighlight;
  if (redraw) update();
}

void CSxGroupBox::GetLineColors(COLORREF& shadow, COLORREF& highlight) const {
  shadow = RGB(m_shadow.red(), m_shadow.green(), m_shadow.blue());
  highlight = RGB(m_highlight.red(), m_highlight.green(), m_highlight.blue());
}

void CSxGroupBox::SetTitleColor(COLORREF color, bool redraw) {
  m_titleColor = ToQColor(color);
  if (redraw) update();
}

void CSxGroupBox::SetTitleFont(const CSxLogFont* font) {
  const CSxLogFont fallback(80, 400, false, "MS Sans Serif");
  // A null font gives the fallback, which has height 80 and so comes out at 8 points.
  m_titleFont = std::make_unique<QFont>((font ? *font : fallback).ToPointFont());
  update();
}

void CSxGroupBox::SetAlignment(int value) {
  m_alignment = (value == kAlignLeft || value == kAlignRight || value == kAlignCentre) ? value : kAlignLeft;
  update();
}

void CSxGroupBox::SetTitleOffsets(int indent, int raise) {
  m_titleIndent = indent;
  m_titleRaise = raise;
  update();
}

void CSxGroupBox::SetFrameStyle(int value) {
  m_frameStyle = (value == kFrameEtched || value == kFrameDouble || value == kFrameFlat) ? value : kFrameEtched;
  update();
}

void CSxGroupBox::Refresh() {
  Subclass();
  repaint();
}

int CSxGroupBox::LineY() const {
  const QFontMetrics e(font());
  // The line sits half the widget font's height below the frame top, less one. This uses the
  // widget font, not the title font. With a 16-pixel font and a frame top of 4, the line is at y
  // 11.
  return m_frameRect.top() + e.height() / 2 - 1;
}

std::pair<int, int> CSxGroupBox::TitleGap() const {
  // The gap is as wide as the title's advance in the title font. Example, left alignment: frame
  // left 3, indent 8 and a title 40 pixels wide give a gap from 11 to 51.
  const int fw = QFontMetrics(*m_titleFont).horizontalAdvance(m_title);
  int x0 = 0, x1 = 0;
  switch (m_alignment) {
    case kAlignRight:
      x1 = m_frameRect.right() - m_titleIndent;
      x0 = x1 - fw;
      break;
    case kAlignCentre:
      // Centred on the frame's width measured from x 0.
      x0 = (m_frameRect.width() - fw) / 2;
      x1 = x0 + fw;
      break;
    default:
      x0 = m_frameRect.left() + m_titleIndent;
      x1 = x0 + fw;
      break;
  }
  return {x0, x1};
}

void CSxGroupBox::paintEvent(QPaintEvent*) { OnPaint(); }

void CSxGroupBox::OnPaint() {
  QPainter p(this);
  const int y = LineY();
  const auto [x0, x1] = TitleGap();
  const bool enabled = isEnabled();
  const int w = m_lineWidth;
  // A disabled box draws with the default colours, whatever SetLineColors chose.
  QPen pen1(enabled ? m_shadow : m_defaultShadow, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  QPen pen2(enabled ? m_highlight : m_defaultHighlight, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  const int L = m_frameRect.left(), R = m_frameRect.right(), B = m_frameRect.bottom();
  auto path = [&p](const QPen& pen, std::initializer_list<QPoint> pts) {
    p.setPen(pen);
    p.drawPolyline(pts.begin(), static_cast<int>(pts.size()));
  };
  if (m_frameStyle == kFrameFlat) {
    // Each outline starts at the gap's left end, runs round the box and returns to the gap's right
    // end, so the gap stays open for the title.
    path(pen1, {{x0, y}, {L, y}, {L, B}, {R, B}, {R, y}, {x1, y}});
  } else if (m_frameStyle == kFrameDouble) {
    path(pen1, {{x0, y}, {L, y}, {L, B}, {R, B}, {R, y}, {x1, y}});
    path(pen2, {{x0, y - w}, {L - w, y - w}, {L - w, B + w}, {R + w, B + w}, {R + w, y - w}, {x1, y - w}});
  } else {
    // Etched: the shadow outline is pulled in by w at the right and bottom. The highlight lines
    // run w below or to the right of each shadow line, in three pieces that skip the gap.
    path(pen1, {{x0, y}, {L, y}, {L, B - w}, {R - w, B - w}, {R - w, y}, {x1, y}});
    path(pen2, {{x0, y + w}, {L + w, y + w}, {L + w, B - 2 * w}});
    path(pen2, {{L + w, B}, {R, B}, {R, y + w}});
    path(pen2, {{R - 2 * w, y + w}, {x1, y + w}});
  }
  // A disabled box keeps its title gap but shows no title.
  if (!m_title.isEmpty() && !m_hideTitle && enabled) {
    p.setFont(*m_titleFont);
    p.setPen(m_titleColor);
    // The title's cell stays inside the box, so a raise larger than the
    // room above the line does not cut the title's top.
    const int cell = std::max(m_titleRaise, QFontMetrics(*m_titleFont).height());
    const int top = std::max(0, y - m_titleRaise - (cell - m_titleRaise) / 2);
    p.drawText(QRect(x0, top, x1 - x0, cell),
               Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, m_title);
  }
}
