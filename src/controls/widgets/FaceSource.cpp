/*
 * Keeps two process-wide registries, one of bitmap faces and one of PNG images by id, and consults
 * them before CSkinPainter's manifest faces. A bitmap entry holds either a fixed pixmap or a
 * Drawer whose pictures are cached per device pixel ratio. Registering an id again replaces its
 * entry and drops that cache. Id 0 always yields nothing.
 */
#include "controls/widgets/FaceSource.h"

#include <QHash>

#include "model/ProcessState.h"
#include "res/PixelRatio.h"
#include "res/SkinPainter.h"

namespace {
// A registered face: a fixed image, or a drawing with its pictures by ratio.
struct Registered {
  QPixmap image;
  faces::Drawer draw;
  QHash<QString, QPixmap> drawn;
};
QHash<unsigned, Registered>& Bitmaps() {
  static QHash<unsigned, Registered> m;
  return m;
}
QHash<unsigned, QImage>& Pngs() {
  static QHash<unsigned, QImage> m;
  return m;
}
// A ratio of 0 or less means the default ratio.
qreal Resolve(qreal ratio) { return ratio > 0 ? ratio : pixelratio::Default(); }
}  // namespace

namespace faces {

QPixmap Bitmap(unsigned id, qreal ratio) {
  if (id == 0) return {};
  ratio = Resolve(ratio);
  auto it = Bitmaps().find(id);
  if (it != Bitmaps().end()) {
    if (!it->draw) return it->image;
    // Each distinct ratio is drawn once and kept until the id is registered again or cleared.
    const QString key = QString::number(ratio);
    auto drawn = it->drawn.constFind(key);
    if (drawn != it->drawn.cend()) return *drawn;
    return *it->drawn.insert(key, it->draw(ratio));
  }
  // The manifest lookup passes the language flag, so the picture can differ with g_Chinese.
  return CSkinPainter::Face(SkinRes::Bitmap, static_cast<int>(id), g_Chinese != 0, ratio);
}

QSize BitmapSize(unsigned id) {
  if (id == 0) return {};
  auto it = Bitmaps().constFind(id);
  if (it != Bitmaps().constEnd())
    return pixelratio::LogicalSize(it->draw ? Bitmap(id, 1) : it->image);
  return CSkinPainter::FaceSize(SkinRes::Bitmap, static_cast<int>(id));
}

QImage Png(unsigned id, qreal ratio) {
  if (id == 0) return {};
  auto it = Pngs().constFind(id);
  // A registered PNG is returned as stored, whatever the ratio.
  if (it != Pngs().constEnd()) return *it;
  const QPixmap pm =
      CSkinPainter::Face(SkinRes::Png, static_cast<int>(id), g_Chinese != 0, Resolve(ratio));
  if (pm.isNull()) return {};
  // Manifest pictures are converted to premultiplied ARGB32.
  return pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void RegisterBitmap(unsigned id, const QPixmap& pm) {
  if (pm.isNull())
    Bitmaps().remove(id);
  else
    Bitmaps().insert(id, Registered{pm, {}, {}});
}

void RegisterBitmap(unsigned id, Drawer draw) {
  if (!draw)
    Bitmaps().remove(id);
  else
    Bitmaps().insert(id, Registered{{}, std::move(draw), {}});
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
