// The grid's drop target: an event filter on its viewport that turns Qt's
// drag events into the grid's OnDragEnter, OnDragOver, OnDragLeave and
// OnDrop. Register accepts drops, Revoke stops them.
#pragma once

#include <QObject>
#include <QPointer>

class CGridCtrl;
class QDropEvent;

class CGridDropTarget : public QObject {
  Q_OBJECT
 public:
  bool Register(CGridCtrl* grid);
  void Revoke();
  bool IsRegistered() const { return m_registered; }
  // The drop itself; Qt delivers it only at the end of a real drag.
  bool OnDrop(QDropEvent* e);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QPointer<CGridCtrl> m_grid;
  bool m_registered = false;
};
