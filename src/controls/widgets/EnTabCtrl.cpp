/*
 * Paints the tabs of a CBaseTabCtrl in a look chosen by the process-wide g_TabLookFlags. DrawItem
 * fills each tab face, either flat or as a gradient in two-row bands, then draws its icon and
 * elided caption. DrawItemBorder adds 3-D edges to selected or back tabs, and DrawMainBorder
 * frames the page. All three take their base colour from GetTabColor. With TabLookColour the
 * unselected colour follows m_lastDrawn, which DrawItem updates for every tab, so the result
 * depends on drawing order.
 */
#include "controls/widgets/EnTabCtrl.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "controls/widgets/WinDrawText.h"
#include "res/SkinPainter.h"
#include "res/WinFont.h"

namespace {
const QString kTabFace = QStringLiteral("Microsoft Verdana");

// Extracts one 8-bit channel of a COLORREF: shift 0 gives red, 8 gives green and 16 gives blue.
int Channel(COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Fills the rectangle from (l, t) up to but not including (r, b).
void FillEdge(QPainter& p, int l, int t, int r, int b, COLORREF c) {
  // An empty or inverted rectangle draws nothing, so callers may pass edges that cross on small
  // tabs.
  if (r > l && b > t) p.fillRect(QRect(l, t, r - l, b - t), ToQColor(c));
}
}  // namespace

CEnTabCtrl::CEnTabCtrl(QWidget* parent) : CBaseTabCtrl(0, parent) {
  // The tab font's face is not installed here; it falls back to whatever
  // stands in for Arial.
  if (QFont::substitutes(kTabFace).isEmpty()) {
    QStringList arial = QFont::substitutes(QStringLiteral("Arial"));
    if (arial.isEmpty()) arial << QStringLiteral("Arial");
    // Registering Arial's own substitutes (or Arial itself) under the tab face makes QFont resolve
    // it the way it resolves Arial.
    QFont::insertSubstitutions(kTabFace, arial);
  }
  m_tabFont = winfont::Make(kTabFace, 20, 400);
  m_tabFont.setStyleHint(QFont::SansSerif);
}

CEnTabCtrl::~CEnTabCtrl() = default;

// The flags are global, so this changes every CEnTabCtrl; disabling clears all flags, not only
// TabLookEnabled.
void CEnTabCtrl::EnableCustomLook(bool enable, int flags) { g_TabLookFlags = enable ? flags : 0; }

COLORREF CEnTabCtrl::Darken(COLORREF c, double f) {
  // Example: Darken(RGB(127, 168, 222), 0.9) gives 114, 151, 199, each product truncated; an f
  // above 1 acts as 1.
  f = std::clamp(f, 0.0, 1.0);
  return RGB(static_cast<int>(Channel(c, 0) * f), static_cast<int>(Channel(c, 8) * f),
             static_cast<int>(Channel(c, 16) * f));
}

COLORREF CEnTabCtrl::Lighten(COLORREF c, double f) {
  // A factor below 1 becomes 1, so this never darkens; a channel of 240 at 1.4 gives 336, which is
  // capped to 255.
  f = std::max(f, 1.0);
  auto ch = [f](int v) { return std::min(255, static_cast<int>(v * f)); };
  return RGB(ch(Channel(c, 0)), ch(Channel(c, 8)), ch(Channel(c, 16)));
}

COLORREF CEnTabCtrl::Face() const {
  const QColor f = CSkinPainter::SystemFaceColor();
  return RGB(f.red(), f.green(), f.blue());
}

COLORREF CEnTabCtrl::GetTabColor(bool selected) const {
  const int F = g_TabLookFlags;
  // A selected tab takes the highlight only with TabLookSelection, otherwise the plain face; the
  // branches after this one see only unselected tabs.
  if (selected && (F & TabLookSelection))
    return (F & TabLookColour) ? Lighten(RGB(0, 0, 0), 1.9) : Lighten(Face(), 1.4);
  if (selected) return Face();
  // Unselected tabs are coloured when back tabs are on, or when the custom look is off entirely.
  if ((F & TabLookBackTabs) || !(F & TabLookEnabled)) {
    // Depends on m_lastDrawn, the tab DrawItem painted last (3 before any draw), not on which tab
    // is being asked about.
    if (F & TabLookColour) return m_lastDrawn == 3 ? RGB(227, 228, 238) : Darken(RGB(127, 168, 222), 0.9);
    return Darken(Face(), 0.9);
  }
  return GetBkgndColor() == kSystemFace ? Face() : GetBkgndColor();
}

COLORREF CEnTabCtrl::GetTabTextColor(bool selected) const {
  // Selected text comes out as 229, 0, 0 and unselected text as 229, 229, 229.
  return selected ? Darken(RGB(255, 0, 0), 0.9) : Darken(RGB(255, 255, 255), 0.9);
}

void CEnTabCtrl::DrawItem(DrawRecord& rec) {
  QPainter& p = *rec.dc;
  const bool selected = rec.item == GetCurSel();
  // Recorded before GetTabColor runs, so the colour chosen for this tab already sees it as the
  // last drawn.
  m_lastDrawn = rec.item;
  // A selected tab loses one pixel at the bottom; an unselected one reaches two pixels further
  // down.
  QRect r = rec.rect.adjusted(0, 0, 0, selected ? -1 : 2);
  const COLORREF T = GetTabColor(selected);
  // Gradients need at least 16 bits per pixel, as set by SetColorDepth; otherwise the face is one
  // flat fill.
  if ((g_TabLookFlags & TabLookGradient) && m_colorDepth >= 16) {
    const bool ownBack = (g_TabLookFlags & TabLookColour) && GetBkgndColor() != kSystemFace;
    // The gradient runs from T at the top to B: the face for a selected tab, else 70 percent of
    // the background or the face.
    const COLORREF B = selected ? Face() : Darken(ownBack ? GetBkgndColor() : Face(), 0.7);
    const int h = r.height();
    for (int y = 0; y < h; y += 2) {
      // Linear step per band: with h 20, a T channel of 200 and a B channel of 100, the band at y
      // 10 gets 200 + 10 * -100 / 20 = 150.
      auto mix = [&](int shift) { return Channel(T, shift) + y * (Channel(B, shift) - Channel(T, shift)) / h; };
      p.fillRect(QRect(r.left(), r.top() + y, r.width(), 2), QColor(mix(0), mix(8), mix(16)));
    }
  } else {
    p.fillRect(r, ToQColor(T));
  }
  QRect text = r.adjusted(3, selected ? 4 : 3, -3, 0);
  // An icon sits at the top-left of the text area and pushes the text 19 pixels right.
  if (const QPixmap* img = HasImageList() ? Image(rec.item) : nullptr) {
    p.drawPixmap(text.topLeft(), *img);
    text.setLeft(text.left() + 19);
  }
  // Cut to the area with the control's font, drawn in the tab font.
  const QString shown =
      QFontMetrics(font()).elidedText(GetItemText(rec.item).left(99), Qt::ElideRight, text.width());
  p.save();
  p.setFont(m_tabFont);
  p.setPen(ToQColor(GetTabTextColor(selected)));
  wintext::DrawText(p, text, shown, DT_CENTER | DT_NOPREFIX);
  p.restore();
}

void CEnTabCtrl::DrawItemBorder(DrawRecord& rec) {
  // Borders need TabLookEnabled, whatever the other flags are.
  if (!(g_TabLookFlags & TabLookEnabled)) return;
  QPainter& p = *rec.dc;
  const bool selected = rec.item == GetCurSel();
  const COLORREF T = GetTabColor(selected);
  const COLORREF L = Lighten(T, 1.5), D = Darken(T, 0.75);
  // r and b are exclusive edges, one past right() and bottom(), as FillEdge expects.
  const int l = rec.rect.left(), t = rec.rect.top(), r = rec.rect.right() + 1;
  int b = rec.rect.bottom() + 1;
  if (selected || (g_TabLookFlags & TabLookBackTabs)) {
    // Selected tabs end one pixel higher and coloured back tabs one pixel lower.
    b += selected ? -1 : 1;
    // Item positions choose the edges: 3 gets none, 0 and 4 get dark left, top and right edges, 9
    // gets light left and top only, and the rest get light left and top with a dark right.
    switch (rec.item) {
      case 3: break;
      case 0:
      case 4:
        FillEdge(p, l, t, l + 4, b, D);
        FillEdge(p, l, t, r, t + 1, D);
        FillEdge(p, r - 3, t, r, b, D);
        break;
      case 9:
        FillEdge(p, l, t, l + 3, b, L);
        FillEdge(p, l, t, r, t + 1, L);
        break;
      default:
        FillEdge(p, l, t, l + 4, b, L);
        FillEdge(p, l, t, r, t + 1, L);
        FillEdge(p, r - 4, t, r, b, D);
        break;
    }
  } else {
    // Plain unselected tabs get only dark strips: six pixels just left of the tab and one pixel at
    // its right edge.
    FillEdge(p, l - 6, t, l, b, D);
    FillEdge(p, r - 1, t, r, b, D);
  }
}

void CEnTabCtrl::DrawMainBorder(DrawRecord& rec) {
  QPainter& p = *rec.dc;
  const COLORREF T = GetTabColor(false);
  const QColor tl = ToQColor(Lighten(T, 1.5)), br = ToQColor(Darken(T, 0.75));
  const QRect& r = rec.rect;
  // The top and left lines stop one pixel short, so the dark right and bottom lines own the
  // corners.
  p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
}
