/*
 * Builds the fixed-size frameless top window, centres it on the primary screen, and reapplies its
 * clip mask on every resize and show. It follows the screen its window sits on, so a geometry
 * change there moves the frame back to (0,0). Closing the frame runs the view's OnDestroy first.
 */
#include "app/MainFrame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include "app/TarvexView.h"
#include "model/GlobalObjects.h"
#include "res/core/StringTable.h"

CMainFrame::CMainFrame(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("MainFrame");
  setFixedSize(kWidth, kHeight);
  setWindowTitle(QString::fromUtf8(CStringTable::Text(strid::kAppTitle).data()));
  setMask(QRegion(MaskRect()));
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred on the desktop at first, as the frame's creation places it.
    const QRect avail = screen->availableGeometry();
    // With an available area of 1920 x 1040 at (0,0), the frame lands at (319, 154).
    move(avail.x() + (avail.width() - kWidth) / 2, avail.y() + (avail.height() - kHeight) / 2);
    WatchScreen(screen);
  }
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::SetView(CTarvexView* view) {
  m_view = view;
  if (!view) return;
  view->setParent(this);
  view->move(0, 0);
  view->show();
}

void CMainFrame::WatchScreen(QScreen* screen) {
  // The frame reconnects only on a real change and first drops every connection from the old
  // screen, so one geometry change yields a single OnDisplayChange.
  if (m_screen == screen) return;
  if (m_screen) disconnect(m_screen, nullptr, this, nullptr);
  m_screen = screen;
  if (screen) connect(screen, &QScreen::geometryChanged, this, [this] { OnDisplayChange(); });
}

void CMainFrame::OnSize() {
  if (g_GraphMode == 1 || g_GraphMode == 2)
    setWindowTitle(QString::fromUtf8(CStringTable::Text(strid::kAppTitle).data()));
  setMask(QRegion(MaskRect()));
}

void CMainFrame::OnDisplayChange() {
  setGeometry(0, 0, kWidth, kHeight);
  show();
}

bool CMainFrame::OnCommand(int id) {
  return id == kCmdGraphMode1 || id == kCmdGraphMode2 || id == kCmdCaptionView;
}

void CMainFrame::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  OnSize();
}

void CMainFrame::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  OnSize();
  // Once shown, the window may sit on a screen other than the primary one used in the constructor,
  // so watching moves to that screen.
  if (QWindow* handle = windowHandle()) WatchScreen(handle->screen());
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  // However the window is closed, the link shuts down once.
  if (m_view) m_view->OnDestroy();
  QWidget::closeEvent(e);
}
