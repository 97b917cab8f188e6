/*
 * Adapts Qt's drag events on the grid's viewport to the grid's own drag handlers. Register stores
 * the grid and installs this object as the viewport's event filter. eventFilter turns enter and
 * move into the grid's effects, which Answer maps back to Qt actions; it forwards leave, and gives
 * a drop to OnDrop, which passes the dropped plain text to the grid. Revoke removes the filter.
 */
#include "presets/grid/GridDropTarget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "presets/grid/GridCtrl.h"

namespace {

// Only Ctrl is reported, as the grid's control flag; every other modifier gives 0.
unsigned KeyState(const QDropEvent* e) { return (e->modifiers() & Qt::ControlModifier) ? gridmk::kControl : 0u; }

// Answers the drag with the grid's effect; none refuses it.
bool Answer(QDropEvent* e, int effect) {
  // Every path returns true, so the filter consumes the event whether the drag is refused or
  // accepted.
  if (effect == griddrop::kNone) {
    e->ignore();
    return true;
  }
  e->setDropAction(effect == griddrop::kCopy ? Qt::CopyAction : Qt::MoveAction);
  e->accept();
  return true;
}

}  // namespace

bool CGridDropTarget::Register(CGridCtrl* grid) {
  // A second Register without a Revoke in between fails and keeps the first grid.
  if (m_registered || !grid) return false;
  m_grid = grid;
  grid->viewport()->setAcceptDrops(true);
  grid->viewport()->installEventFilter(this);
  m_registered = true;
  return true;
}

void CGridDropTarget::Revoke() {
  m_registered = false;
  if (!m_grid) return;
  m_grid->viewport()->removeEventFilter(this);
  m_grid->viewport()->setAcceptDrops(false);
}

bool CGridDropTarget::eventFilter(QObject* watched, QEvent* e) {
  if (!m_grid || watched != m_grid->viewport()) return QObject::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::DragEnter: {
      auto* d = static_cast<QDragEnterEvent*>(e);
      const QPoint at = d->position().toPoint();
      return Answer(d, m_grid->OnDragEnter(d->mimeData() && d->mimeData()->hasText(), KeyState(d), at.x(), at.y()));
    }
    case QEvent::DragMove: {
      auto* d = static_cast<QDragMoveEvent*>(e);
      const QPoint at = d->position().toPoint();
      return Answer(d, m_grid->OnDragOver(d->mimeData() && d->mimeData()->hasText(), KeyState(d), at.x(), at.y()));
    }
    case QEvent::DragLeave:
      m_grid->OnDragLeave();
      return true;
    case QEvent::Drop:
      OnDrop(static_cast<QDropEvent*>(e));
      return true;
    default: break;
  }
  return QObject::eventFilter(watched, e);
}

bool CGridDropTarget::OnDrop(QDropEvent* e) {
  const bool hasText = e->mimeData() && e->mimeData()->hasText();
  const bool ok = m_grid && hasText && m_grid->OnDrop(e->mimeData()->text().toStdString());
  if (ok)
    e->acceptProposedAction();
  else
    e->ignore();
  return ok;
}
