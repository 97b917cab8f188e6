// The edit part of the in-place list: an event filter on the combo box's
// line edit that hands the list its ending keys and its loss of focus.
#pragma once

#include <QObject>

class CInPlaceList;

class CComboEdit : public QObject {
  Q_OBJECT
 public:
  explicit CComboEdit(CInPlaceList* list);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  CInPlaceList* m_list;
};
