// A list the user cannot select in or hover over: presses, double clicks and
// pointer moves go nowhere, and only the program changes it.
#pragma once

#include <QTreeWidget>

class CJodeListCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CJodeListCtrl(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent*) override {}
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  void mouseMoveEvent(QMouseEvent*) override {}
  void mouseReleaseEvent(QMouseEvent*) override {}
};
