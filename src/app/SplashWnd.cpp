/*
 * Shows a picture file in a frameless, always-on-top window and closes it on a timer or on demand.
 * The static functions share one process-wide state, which holds whether splashes are enabled and
 * which splash is up; the constructor registers each new window there and Close clears it. Show
 * loads the file, centres the window and starts its timer. The timer, a press passed to
 * FilterInput, or a direct Close all end in Close, which deletes the window and repaints its
 * parent.
 */
#include "app/SplashWnd.h"

#include <QGuiApplication>
#include <algorithm>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

namespace {

struct SplashState {
  // The one splash on screen, or null; a second Show is refused while this is set.
  CSplashWnd* current = nullptr;
  // Starts false, so Show does nothing until SetEnabled(true).
  bool enabled = false;
};

SplashState& State() {
  static SplashState state;
  return state;
}

}  // namespace

CSplashWnd::CSplashWnd(const QPixmap& bitmap, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_bitmap(bitmap) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(bitmap.size());
  State().current = this;
}

CSplashWnd::~CSplashWnd() {
  // Only clears the shared pointer if it still names this window, so deleting an older splash
  // cannot forget a newer one.
  if (State().current == this) State().current = nullptr;
}

void CSplashWnd::SetEnabled(bool enabled) { State().enabled = enabled; }
bool CSplashWnd::Enabled() { return State().enabled; }
CSplashWnd* CSplashWnd::Current() { return State().current; }

int CSplashWnd::Show(int timeoutMs, const char* file, QWidget* parent) {
  if (!State().enabled || State().current || !file) return 0;
  QPixmap bitmap;
  if (!bitmap.load(QString::fromLocal8Bit(file)) || bitmap.isNull()) return 0;
  auto* splash = new CSplashWnd(bitmap, parent);
  // For example, a parent at (100,100) sized 800x600 has centre (499,399); a 200x100 bitmap is
  // then moved to (399,349). Without a parent or a screen, the bitmap's own rectangle is used,
  // which puts the splash at the origin.
  const QRect area = parent ? parent->geometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                : QRect(0, 0, bitmap.width(), bitmap.height()));
  splash->move(area.center() - QPoint(bitmap.width() / 2, bitmap.height() / 2));
  splash->show();
  // A zero or negative timeout becomes 1 ms, so the splash closes almost at once rather than
  // never.
  splash->m_timer = splash->startTimer(std::max(1, timeoutMs));
  return 1;
}

int CSplashWnd::FilterInput(QEvent::Type type) {
  if (!State().current) return 0;
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      Close();
      return 1;
    default:
      return 0;
  }
}

void CSplashWnd::Close() {
  CSplashWnd* splash = State().current;
  if (!splash) return;
  // Cleared before the delete, so the destructor and any later FilterInput call see no splash.
  State().current = nullptr;
  // Read before the delete, because the widget is gone afterwards.
  QWidget* under = splash->parentWidget();
  splash->hide();
  delete splash;
  if (under) under->update();
}

void CSplashWnd::ResetProcessState() {
  Close();
  State().enabled = false;
}

void CSplashWnd::OnTimer(int id) {
  if (id == kCloseTimer) Close();
}

void CSplashWnd::OnPaint() {
  QPainter p(this);
  p.drawPixmap(0, 0, m_bitmap);
}

void CSplashWnd::paintEvent(QPaintEvent*) { OnPaint(); }

void CSplashWnd::timerEvent(QTimerEvent* e) {
  // Killing the timer makes it fire once; OnTimer may delete this window through Close, so nothing
  // touches members after it.
  if (e->timerId() == m_timer) {
    killTimer(m_timer);
    m_timer = 0;
    OnTimer(kCloseTimer);
    return;
  }
  QWidget::timerEvent(e);
}
