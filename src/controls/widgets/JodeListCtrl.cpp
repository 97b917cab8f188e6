/*
 * Turns off decoration, focus, tracking and hover, so rows never react to the user.
 */
#include "controls/widgets/JodeListCtrl.h"

CJodeListCtrl::CJodeListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setIndentation(0);
  setMouseTracking(false);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setAttribute(Qt::WA_Hover, false);
}
