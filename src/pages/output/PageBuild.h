// Small pieces the output pages share when they build themselves from their
// control tables: placing a control from its row, and painting a face as the
// whole background.
#pragma once

#include <QPainter>
#include <QWidget>

#include "controls/widgets/FaceSource.h"
#include "controls/widgets/WinDefs.h"
#include "pages/output/core/ControlTable.h"
#include "res/DialogUnits.h"

namespace pagebuild {

// Gives w the row's id, place and size (dialog units through `base`) and
// the template's visibility.
inline void Place(QWidget* w, const CtrlRow& row, dlgunits::BaseUnits base) {
  SetDlgCtrlID(w, row.id);
  w->setGeometry(dlgunits::ToPixels(row.x, row.y, row.w, row.h, base));
  w->setVisible(row.visible);
}

// Copies a face 1:1 to the widget's top-left corner.
inline void PaintBackground(QWidget* w, unsigned faceId) {
  QPainter p(w);
  p.drawPixmap(0, 0, faces::Bitmap(faceId));
}

}  // namespace pagebuild
