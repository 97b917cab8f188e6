#include "controls/widgets/FaceSource.h"

#include <QHash>

#include "res/SkinPainter.h"

namespace {
QHash<unsigned, QPixmap>& Bitmaps() {
  static QHash<unsigned, QPixmap> m;
  return m;
}
QHash<unsigned, QImage>& Pngs() {
  static QHash<unsigned, QImage> m;
  return m;
}
}  // namespace

namespace faces {

QPixmap Bitmap(unsigned id) {
  if (id == 0) return {};
  auto it = Bitmaps().constFind(id);
  if (it != Bitmaps().constEnd()) return *it;
  return CSkinPainter::Face(SkinRes::Bitmap, static_cast<int>(id));
}

QSize BitmapSize(unsigned id) {
  if (id == 0) return {};
  auto it = Bitmaps().constFind(id);
  if (it != Bitmaps().constEnd()) return it->size();
  return CSkinPainter::FaceSize(SkinRes::Bitmap, static_cast<int>(id));
}

QImage Png(unsigned id) {
  if (id == 0) return {};
  auto it = Pngs().constFind(id);
  if (it != Pngs().constEnd()) return *it;
  const QPixmap pm = CSkinPainter::Face(SkinRes::Png, static_cast<int>(id));
  if (pm.isNull()) return {};
  return pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void RegisterBitmap(unsigned id, const QPixmap& pm) {
  if (pm.isNull())
    Bitmaps().remove(id);
  else
    Bitmaps().insert(id, pm);
}

void RegisterPng(unsigned id, const QImage& img) {
  if (img.isNull())
    Pngs().remove(id);
  else
    Pngs().insert(id, img);
}

void ClearRegistered() {
  Bitmaps().clear();
  Pngs().clear();
}

}  // namespace faces
