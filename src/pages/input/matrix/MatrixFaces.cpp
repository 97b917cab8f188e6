#include "pages/input/matrix/MatrixFaces.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "controls/widgets/FaceSource.h"
#include "pages/input/matrix/core/MatrixTable.h"

namespace {

constexpr unsigned kOtherColumn = 995;
constexpr unsigned kCurrentColumn = 1172;
constexpr int kColumnFaceHeight = 440;

QPixmap PageFace() {
  QPixmap pm(matrixtable::kPageWidth, matrixtable::kPageHeight);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, pm.height());
  g.setColorAt(0, QColor(38, 42, 50));
  g.setColorAt(1, QColor(24, 27, 33));
  p.fillRect(pm.rect(), g);
  p.setPen(QColor(60, 66, 78));
  p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
  // The label strip's edge.
  p.drawLine(matrixtable::kLabelStripWidth - 4, 6, matrixtable::kLabelStripWidth - 4, pm.height() - 7);
  return pm;
}

QPixmap ColumnFace(bool current) {
  QPixmap pm(matrixtable::kColumnWidth, kColumnFaceHeight);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(0, 0, 0, pm.height());
  g.setColorAt(0, current ? QColor(62, 72, 92) : QColor(46, 51, 61));
  g.setColorAt(1, current ? QColor(40, 48, 64) : QColor(32, 36, 44));
  p.fillRect(pm.rect(), g);
  p.setPen(current ? QColor(120, 160, 220) : QColor(70, 76, 88));
  p.drawRect(QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  // A well behind each level field, so its text reads in both colours. Not
  // the skin's PaintWell: that slate is for light faces and would all but
  // vanish on this dark column; here the well has to be darker still.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(12, 14, 18));
  for (int r = 1; r <= matrixtable::kRows; ++r) {
    const matrixtable::Rect e = matrixtable::Place(r).edit;
    p.drawRoundedRect(QRectF(e.left, e.top + 1, e.right - e.left, e.bottom - e.top - 2), 3, 3);
  }
  return pm;
}

}  // namespace

namespace matrixfaces {

void Register() {
  faces::RegisterBitmap(matrixtable::kPageBackground, PageFace());
  faces::RegisterBitmap(kOtherColumn, ColumnFace(false));
  faces::RegisterBitmap(kCurrentColumn, ColumnFace(true));
}

}  // namespace matrixfaces
