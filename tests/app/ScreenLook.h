// What the eye meets on a screen, beyond its texts: no pixel of a skin key
// colour (a face drawn without its mask), every fader's thumb whole and on
// its groove at either end and in the middle, and every control whole in its
// parent and clear of its siblings. Shared by the checks at scale 1 and at
// scale 2, each its own test program.
#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPixmap>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "controls/widgets/BitmapSlider.h"
#include "model/ProcessState.h"
#include "support/ScreenWalk.h"
#include "support/Shots.h"

namespace screenlook {

inline QString Describe(const QWidget* w, const QWidget* top) {
  const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
  QString name = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) name += QLatin1Char('#') + w->objectName();
  return name + QStringLiteral("@%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

inline QString Rect(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Findings, one line each, the same line once.
class Findings {
 public:
  void Add(const QString& line) {
    if (m_seen.insert(line.toStdString()).second) m_lines.push_back(line.toStdString());
  }
  const std::vector<std::string>& Lines() const { return m_lines; }
  void Report(const char* what) const {
    for (const std::string& f : m_lines) ADD_FAILURE() << f;
    std::printf("%s findings: %zu\n", what, m_lines.size());
  }

 private:
  std::set<std::string> m_seen;
  std::vector<std::string> m_lines;
};

// The screen as the installer sees it, at the screen's own pixel ratio.
inline void KeyColour(const QString& screen, const QString& lang, QWidget* top, Findings& out) {
  const QPixmap grab = top->grab();
  const shots::KeyPixels found = shots::FindKeyColour(grab.toImage());
  if (found.count > 0)
    out.Add(QStringLiteral("%1 [%2] at scale %3: %4")
                .arg(screen, lang)
                .arg(grab.devicePixelRatio())
                .arg(shots::Describe(found)));
}

// Overlaps the layout means, each with its reason. A pair is named by the
// class names of the two siblings (either order).
struct Designed {
  const char* a;
  const char* b;
  const char* why;
};
inline const Designed kDesignedOverlaps[] = {
    // The input page's source panel lies below the band-bypass buttons, its
    // transparent top under their bottom edge.
    {"CInMode_Dlg", "CXPButton", "the source panel's see-through top"},
};

inline bool IsDesigned(const QWidget* a, const QWidget* b) {
  const QString ca = QString::fromLatin1(a->metaObject()->className());
  const QString cb = QString::fromLatin1(b->metaObject()->className());
  for (const Designed& d : kDesignedOverlaps) {
    if ((ca == QLatin1String(d.a) && cb == QLatin1String(d.b)) ||
        (ca == QLatin1String(d.b) && cb == QLatin1String(d.a)))
      return true;
  }
  return false;
}

// Pages that stand out of their parent by design: the parent a strip that
// holds them only nominally, the page's template larger than the room it is
// shown in. What the page shows must still lie inside the parent: each of
// its shown controls is checked against the parent's area instead.
struct DesignedOverhang {
  const char* child;
  const char* parent;
  const char* why;
};
inline const DesignedOverhang kDesignedOverhangs[] = {
    // The output page's template runs 219 px below the tab area, where the
    // strips lie on the form; its controls end inside the area.
    {"COutputDlg", "CEnTabCtrl", "the output page's template taller than the tab area"},
    // The matrix's template is 2 px wider and 3 px taller than the tab area;
    // its faders and switches lie inside it.
    {"CMixInPutCom", "CEnTabCtrl", "the matrix's template a few pixels larger than the tab area"},
};

inline bool IsDesignedOverhang(const QWidget* child, const QWidget* parent) {
  const QString c = QString::fromLatin1(child->metaObject()->className());
  const QString p = QString::fromLatin1(parent->metaObject()->className());
  for (const DesignedOverhang& d : kDesignedOverhangs)
    if (c == QLatin1String(d.child) && p == QLatin1String(d.parent)) return true;
  return false;
}

// Inside a list the rows and their editors scroll past the edges.
inline bool InScrollArea(const QWidget* w, const QWidget* top) {
  for (const QWidget* p = w->parentWidget(); p && p != top->parentWidget(); p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

// Each fader at its minimum, middle and maximum: a thumb drawn, whole in its
// widget and in what its parents leave of it, its centre on the groove's
// length and within a pixel of its axis.
inline void Sliders(const QString& screen, const QString& lang, QWidget* top, Findings& out) {
  for (CBitmapSlider* s : top->findChildren<CBitmapSlider*>()) {
    if (!s->isVisibleTo(top) || s->width() <= 0 || s->height() <= 0) continue;
    const QString where = QStringLiteral("%1 [%2] %3").arg(screen, lang, Describe(s, top));
    if (!s->DrawsThumb()) {
      out.Add(where + QStringLiteral(": draws no thumb"));
      continue;
    }
    const int saved = s->GetPos();
    const int max = s->GetRangeMax();
    const QRect shown = s->visibleRegion().boundingRect();
    // One line per fault, naming the positions that show it.
    std::map<QString, QStringList> faults;
    for (const auto& [pos, name] : {std::pair{0, "minimum"}, std::pair{max / 2, "middle"}, std::pair{max, "maximum"}}) {
      s->SetReversedPos(max - pos);
      const QRect thumb = s->ThumbRect();
      const QRect groove = s->GrooveRect();
      const QString at = QStringLiteral("%1 %2").arg(QLatin1String(name), Rect(thumb));
      if (!s->rect().contains(thumb))
        faults[QStringLiteral("thumb runs out of its widget %1").arg(Rect(s->rect()))] << at;
      else if (!shown.contains(thumb))
        faults[QStringLiteral("thumb is cut by what covers the fader (%1 of it shows)")
                   .arg(Rect(shown))]
            << at;
      const bool vertical = s->Geometry().vertical;
      const double along = vertical ? thumb.top() + thumb.height() / 2.0 : thumb.left() + thumb.width() / 2.0;
      const double from = vertical ? groove.top() : groove.left();
      const double to = vertical ? groove.top() + groove.height() : groove.left() + groove.width();
      if (along < from || along > to)
        faults[QStringLiteral("thumb stands off the ends of its groove %1").arg(Rect(groove))]
            << at;
      const double across = vertical ? thumb.left() + thumb.width() / 2.0 : thumb.top() + thumb.height() / 2.0;
      const double axis = vertical ? groove.left() + groove.width() / 2.0 : groove.top() + groove.height() / 2.0;
      if (std::abs(across - axis) > 1)
        faults[QStringLiteral("thumb is %1 px %2 its groove's axis %3")
                   .arg(std::abs(across - axis), 0, 'f', 1)
                   .arg(QLatin1String(vertical ? (across > axis ? "right of" : "left of")
                                               : (across > axis ? "below" : "above")))
                   .arg(Rect(groove))]
            << at;
    }
    for (const auto& [fault, at] : faults)
      out.Add(where + QStringLiteral(": ") + fault + QStringLiteral(" (at ") +
              at.join(QStringLiteral(", ")) + QLatin1Char(')'));
    s->SetReversedPos(max - saved);
  }
}

// Every shown control whole inside its parent and clear of its siblings,
// save the overlaps the layout means.
inline void Controls(const QString& screen, const QString& lang, QWidget* top, Findings& out) {
  std::vector<QWidget*> all;
  for (QWidget* w : top->findChildren<QWidget*>())
    if (w->isVisibleTo(top) && !w->isWindow() && w->width() > 0 && w->height() > 0 && !InScrollArea(w, top))
      all.push_back(w);
  for (QWidget* w : all) {
    const QWidget* parent = w->parentWidget();
    const QRect r = w->geometry();
    if (r.intersects(parent->rect()) && !parent->rect().contains(r) && IsDesignedOverhang(w, parent)) {
      for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!c->isVisibleTo(top) || c->isWindow() || c->width() <= 0 || c->height() <= 0) continue;
        const QRect in(c->mapTo(parent, QPoint(0, 0)), c->size());
        if (in.intersects(parent->rect()) && !parent->rect().contains(in))
          out.Add(QStringLiteral("%1 [%2] %3: partly outside %4, which shows its page")
                      .arg(screen, lang, Describe(c, top), Describe(parent, top)));
      }
      continue;
    }
    if (r.intersects(parent->rect()) && !parent->rect().contains(r))
      out.Add(QStringLiteral("%1 [%2] %3: partly outside its parent %4")
                  .arg(screen, lang, Describe(w, top), Describe(parent, top)));
  }
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t k = i + 1; k < all.size(); ++k) {
      QWidget* a = all[i];
      QWidget* b = all[k];
      if (a->parentWidget() != b->parentWidget()) continue;
      const QRect over = a->geometry().intersected(b->geometry());
      if (over.isEmpty() || IsDesigned(a, b)) continue;
      // A control wholly on a larger one (a panel, a picture, a frame) is laid
      // on it; a part of one over another hides that part.
      if (a->geometry().contains(b->geometry()) || b->geometry().contains(a->geometry())) continue;
      out.Add(QStringLiteral("%1 [%2] %3 and %4 overlap by %5x%6 px")
                  .arg(screen, lang, Describe(a, top), Describe(b, top))
                  .arg(over.width())
                  .arg(over.height()));
    }
}

class LookFixture : public apptest::ShownAppFixture {
 protected:
  // Every screen in both languages.
  void Walk(const std::function<void(const QString&, const QString&, QWidget*)>& see) {
    for (bool chinese : {false, true}) {
      if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
      ScreenWalk::Idle();
      const QString lang = chinese ? QStringLiteral("zh") : QStringLiteral("en");
      ScreenWalk(*app, prompts).All([&](const QString& screen, QWidget* top) { see(screen, lang, top); });
    }
  }
};

}  // namespace screenlook
