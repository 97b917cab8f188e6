/*
 * A left click emits command(2729) and is consumed; other buttons reach QComboBox.
 */
#include "pages/input/system/Adv_ComBox.h"

#include <QMouseEvent>

void CAdv_ComBox::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    OnLButtonDown();
    e->accept();
    return;
  }
  QComboBox::mousePressEvent(e);
}

void CAdv_ComBox::OnLButtonDown() { emit command(2729); }
