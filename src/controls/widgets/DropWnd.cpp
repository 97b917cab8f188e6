/*
 * A frameless popup window holding one CDropListBox that fills it. OpenFor turns the button's
 * screen rectangle, the work area and the list size into a DropPlacementInput. PlaceDropList picks
 * the rectangle, and the popup opens there with the list focused. It closes on a choice, on
 * Escape, on a press outside it or on deactivation, and emits closed whenever it is hidden.
 */
#include "controls/widgets/DropWnd.h"

#include <QMouseEvent>
#include <QScreen>

#include "controls/widgets/core/DropPlacement.h"

CDropWnd::CDropWnd(QWidget* owner, DropListModel* model)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_owner(owner), m_list(new CDropListBox(model, this)) {
  connect(m_list, &CDropListBox::chosen, this, &CDropWnd::OnChoice);
  connect(m_list, &CDropListBox::cancelled, this, &QWidget::close);
}

void CDropWnd::Open(const QRect& screenRect) {
  setGeometry(screenRect);
  m_list->setGeometry(rect());
  m_list->Open();
  show();
  m_list->setFocus(Qt::PopupFocusReason);
}

void CDropWnd::OpenFor(QWidget& button, int listWidth, int itemCount, int maxHeight, bool mayOpenAbove) {
  const QPoint topLeft = button.mapToGlobal(QPoint(0, 0));
  QScreen* scr = button.screen();
  // With no screen, a very large work area stands in so that placement still has bounds.
  const QRect work = scr ? scr->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
  DropPlacementInput in;
  in.button = {topLeft.x(), topLeft.y(), button.width(), button.height()};
  in.workArea = {work.x(), work.y(), work.width(), work.height()};
  in.listWidth = listWidth > 0 ? listWidth : button.width();
  in.itemCount = itemCount;
  in.itemHeight = m_list->ItemHeight();
  in.maxHeight = maxHeight;
  in.mayOpenAbove = mayOpenAbove;
  const DropRect r = PlaceDropList(in);
  Open(QRect(r.x, r.y, r.width, r.height));
}

// The popup closes before chosen is emitted, so receivers see it closed.
void CDropWnd::OnChoice(int index) {
  close();
  emit chosen(index);
}

void CDropWnd::mousePressEvent(QMouseEvent* e) {
  // Qt sends a popup every press while it is open; one outside closes it.
  const QPoint global = e->globalPosition().toPoint();
  if (!rect().contains(e->position().toPoint())) {
    const bool onOwner =
        m_owner && m_owner->isVisible() && m_owner->rect().contains(m_owner->mapFromGlobal(global));
    // A press on the owner button closes the popup without being replayed to the button. Otherwise
    // the same press would reopen the list at once. Presses elsewhere are replayed to whatever
    // lies under them.
    setAttribute(Qt::WA_NoMouseReplay, onOwner);
    close();
    return;
  }
  QWidget::mousePressEvent(e);
}

bool CDropWnd::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate && isVisible()) close();
  return QWidget::event(e);
}

void CDropWnd::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  emit closed();
}

void CDropWnd::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  m_list->setGeometry(rect());
}
