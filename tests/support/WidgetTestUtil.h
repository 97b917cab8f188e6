// Small helpers of the widget tests: pointer entry and exit as the window
// system reports them, the language for one scope, paint counts, pixel
// probes.
#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <cstdlib>

#include "model/ProcessState.h"

namespace wt {

// The pointer enters w at pos and moves there.
inline void Hover(QWidget* w, QPoint pos = QPoint(3, 3)) {
  const QPointF local(pos), global(w->mapToGlobal(pos));
  QEnterEvent enter(local, local, global);
  QApplication::sendEvent(w, &enter);
  QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

// The pointer moves within w without a fresh entry.
inline void Move(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton) {
  const QPointF local(pos), global(w->mapToGlobal(pos));
  QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

// The pointer leaves w.
inline void Leave(QWidget* w) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w, &leave);
}

inline void Button(QWidget* w, QEvent::Type type, Qt::MouseButton b, QPoint pos) {
  const QPointF local(pos), global(w->mapToGlobal(pos));
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
  QMouseEvent e(type, local, local, global, b, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint pos = QPoint(3, 3), Qt::MouseButton b = Qt::LeftButton) {
  Button(w, QEvent::MouseButtonPress, b, pos);
}
inline void Release(QWidget* w, QPoint pos = QPoint(3, 3), Qt::MouseButton b = Qt::LeftButton) {
  Button(w, QEvent::MouseButtonRelease, b, pos);
}
// Types characters as a keyboard with an input method would, one key event
// each (QTest's own clicks know only ASCII keys).
inline void TypeChars(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

inline void DoubleClick(QWidget* w, QPoint pos = QPoint(3, 3)) {
  Button(w, QEvent::MouseButtonDblClick, Qt::LeftButton, pos);
}

// Handles events until cond holds or the deadline passes; true when it held.
// Timers fire late on a loaded machine, so tests wait on what a timer does
// rather than for a fixed time, and keep the deadline generous.
template <class Cond>
bool WaitUntil(Cond cond, int deadlineMs = 15000) {
  return QTest::qWaitFor(cond, deadlineMs);
}

// Counts the paint events one widget receives while it lives.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* w) : m_widget(w) { w->installEventFilter(this); }
  ~PaintCount() override { m_widget->removeEventFilter(this); }
  int Paints() const { return m_paints; }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++m_paints;
    return false;
  }

 private:
  QWidget* m_widget;
  int m_paints = 0;
};

// The paints widget w receives while `load` runs, and in all once the event
// loop has drawn it again; its window is shown and drawn first.
struct LoadPaints {
  int during = 0;
  int total = 0;
};
template <class Load>
LoadPaints PaintsOfLoad(QWidget* w, Load load) {
  w->window()->show();
  if (!QTest::qWaitForWindowExposed(w->window())) return {-1, -1};
  QCoreApplication::processEvents();
  PaintCount count(w);
  load();
  LoadPaints paints;
  paints.during = count.Paints();
  WaitUntil([&] { return count.Paints() > paints.during; });
  QCoreApplication::processEvents();
  paints.total = count.Paints();
  return paints;
}

// Sets the language for one scope.
class LanguageScope {
 public:
  explicit LanguageScope(bool chinese) : m_old(g_Chinese.load()) { g_Chinese = chinese ? 1 : 0; }
  ~LanguageScope() { g_Chinese = m_old; }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  int m_old;
};

inline QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
inline QRgb Rgb(int r, int g, int b) { return static_cast<QRgb>((r << 16) | (g << 8) | b); }

// True when some pixel of the rectangle has the colour.
inline bool HasColour(const QImage& img, const QRect& r, QRgb colour) {
  const QRect box = r.intersected(img.rect());
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (Pixel(img, x, y) == (colour & 0xFFFFFF)) return true;
  return false;
}

// True when some pixel of the rectangle is within tol of the colour on every
// channel (anti-aliased text seldom hits its exact colour).
inline bool HasNear(const QImage& img, const QRect& r, QRgb colour, int tol = 40) {
  const QRect box = r.intersected(img.rect());
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb p = img.pixel(x, y);
      if (std::abs(qRed(p) - qRed(colour)) <= tol && std::abs(qGreen(p) - qGreen(colour)) <= tol &&
          std::abs(qBlue(p) - qBlue(colour)) <= tol)
        return true;
    }
  return false;
}

// Number of pixels of the rectangle whose colour differs from `colour`.
inline int CountOther(const QImage& img, const QRect& r, QRgb colour) {
  int n = 0;
  const QRect box = r.intersected(img.rect());
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (Pixel(img, x, y) != (colour & 0xFFFFFF)) ++n;
  return n;
}

}  // namespace wt
