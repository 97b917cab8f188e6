#include "pages/input/matrix/MatrixFaces.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "controls/widgets/FaceSource.h"
#include "pages/input/matrix/core/MatrixTable.h"
#include "res/PixelRatio.h"
#include "res/SkinPainter.h"

namespace {

constexpr unsigned kOtherColumn = 995;
constexpr unsigned kCurrentColumn = 1172;
constexpr int kColumnFaceHeight = 440;

QPixmap PageFace(qreal ratio) {
  const QRect all(0, 0, matrixtable::kPageWidth, matrixtable::kPageHeight);
  QPixmap pm = pixelratio::Canvas(all.size(), ratio);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, all.height());
  g.setColorAt(0, QColor(38, 42, 50));
  g.setColorAt(1, QColor(24, 27, 33));
  p.fillRect(all, g);
  p.setPen(QColor(60, 66, 78));
  p.drawRect(all.adjusted(0, 0, -1, -1));
  // The label strip's edge.
  p.drawLine(matrixtable::kLabelStripWidth - 4, 6, matrixtable::kLabelStripWidth - 4,
             all.height() - 7);
  return pm;
}

QPixmap ColumnFace(bool current, qreal ratio) {
  const QRect all(0, 0, matrixtable::kColumnWidth, kColumnFaceHeight);
  QPixmap pm = pixelratio::Canvas(all.size(), ratio);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(0, 0, 0, all.height());
  g.setColorAt(0, current ? QColor(62, 72, 92) : QColor(46, 51, 61));
  g.setColorAt(1, current ? QColor(40, 48, 64) : QColor(32, 36, 44));
  p.fillRect(all, g);
  p.setPen(current ? QColor(120, 160, 220) : QColor(70, 76, 88));
  p.drawRect(QRectF(all).adjusted(0.5, 0.5, -0.5, -0.5));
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
  // Drawn at the ratio each screen asks for.
  faces::RegisterBitmap(matrixtable::kPageBackground, faces::Drawer(PageFace));
  faces::RegisterBitmap(kOtherColumn, [](qreal ratio) { return ColumnFace(false, ratio); });
  faces::RegisterBitmap(kCurrentColumn, [](qreal ratio) { return ColumnFace(true, ratio); });
  // The row switches lie on the dark columns: the column shows through
  // their rounded corners, not the light dialog colour of the plain faces.
  for (bool current : {false, true})
    for (unsigned id : matrixtable::Faces(1, current).switchFaces)
      faces::RegisterBitmap(id, [id](qreal ratio) {
        return CSkinPainter::OpenCornerFace(SkinRes::Bitmap, static_cast<int>(id), false, ratio);
      });
}

}  // namespace matrixfaces
