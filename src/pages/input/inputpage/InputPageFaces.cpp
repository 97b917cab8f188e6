/*
 * Draws the input page's two backgrounds at a given pixel ratio and registers them as bitmap
 * faces: a light back with a border, a dark well behind each shown row's fields and the title in
 * the language the id picks.
 */
#include "pages/input/inputpage/InputPageFaces.h"

#include <QPainter>

#include "controls/widgets/FaceSource.h"
#include "pages/input/inputpage/InputPageLayout.h"
#include "res/PixelRatio.h"
#include "res/SkinPainter.h"
#include "res/core/StringTable.h"

QPixmap inputpagefaces::Draw(unsigned id, qreal ratio) {
  if (id != 383 && id != 389) return {};
  using namespace inputlayout;
  QPixmap pm = pixelratio::Canvas(QSize(kWidth, kHeight), ratio);
  pm.fill(QColor(227, 228, 238));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QColor(176, 180, 196));
  p.drawRect(0, 0, kWidth - 1, kHeight - 1);
  // The well unites the frequency and gain field rects, so it also covers the Q field between
  // them.
  for (int r = 0; r < kRows; ++r) CSkinPainter::PaintWell(p, FieldRect(r, 0).united(FieldRect(r, 2)), 3);
  QFont font("Arial");
  font.setPixelSize(16);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(40, 46, 58));
  p.drawText(QRect(12, 470, 200, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf8(CStringTable::Text(strid::kInPageTitle, id == 389).data()));
  return pm;
}

void inputpagefaces::Register() {
  // Each lambda captures its own id, so each face draws in its own language.
  for (unsigned id : {383u, 389u})
    faces::RegisterBitmap(id, [id](qreal ratio) { return Draw(id, ratio); });
}
