// Small pieces the output pages share when they build themselves from their
// control tables: placing a control from its row, and painting a face as the
// whole background (kept in the pixmap cache with its wells).
#pragma once

#include <QDialog>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "controls/fields/NumEdit.h"
#include "controls/widgets/FaceSource.h"
#include "controls/widgets/RegionBlit.h"
#include "controls/widgets/WinDefs.h"
#include "pages/output/core/ControlTable.h"
#include "res/AppSetup.h"
#include "res/DialogUnits.h"
#include "res/SkinPainter.h"

namespace pagebuild {

// Gives w the row's id, place and size (dialog units through `base`) and
// the template's visibility.
inline void Place(QWidget* w, const CtrlRow& row, dlgunits::BaseUnits base) {
  SetDlgCtrlID(w, row.id);
  w->setGeometry(dlgunits::ToPixels(row.x, row.y, row.w, row.h, base));
  w->setVisible(row.visible);
}

// The margin across a fader's axis that centres its thumb on the channel,
// whose groove the skin draws along the channel's middle.
inline int ThumbCentredAcross(unsigned channel, unsigned thumb, bool vertical) {
  const QSize c = faces::BitmapSize(channel), t = faces::BitmapSize(thumb);
  if (!c.isValid() || !t.isValid()) return 0;
  return std::max(0, vertical ? (c.width() - t.width()) / 2 : (c.height() - t.height()) / 2);
}

// Copies a face 1:1 to the widget's top-left corner, through the paint
// event's region when the caller gives it.
inline void PaintBackground(QWidget* w, unsigned faceId, const QRegion& region = QRegion()) {
  QPainter p(w);
  regionblit::DrawFace(p, region, QPoint(0, 0), faces::Bitmap(faceId));
}

// The still parts of a widget drawn once and kept in the pixmap cache under
// `key`, which names everything the picture depends on; the widget's size
// is added here. A group drag repaints many strips on every step, and the
// antialiased wells and shaped texts are the dear part of their paint.
inline void PaintCached(QWidget* w, QString key, const std::function<void(QPainter&)>& draw,
                        const QRegion& region = QRegion()) {
  const qreal ratio = w->devicePixelRatioF();
  key += QStringLiteral("/%1x%2@%3").arg(w->width()).arg(w->height()).arg(ratio);
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture)) {
    picture = QPixmap(w->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    draw(p);
    p.end();
    QPixmapCache::insert(key, picture);
  }
  QPainter p(w);
  regionblit::DrawFace(p, region, QPoint(0, 0), picture);
}

// The places of a widget's shown value fields, for a cache key.
inline QString FieldPlaces(const QWidget* w) {
  QString places;
  for (const CNumEdit* field : w->findChildren<CNumEdit*>(Qt::FindDirectChildrenOnly))
    if (field->isVisibleTo(w)) {
      const QRect r = field->geometry();
      places += QStringLiteral("/%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
  return places;
}

// The face as the whole background, with the skin's dark well under each
// shown value field: the fields draw light text, and these faces are light.
inline void PaintBackgroundWithWells(QWidget* w, unsigned faceId, const QRegion& region = QRegion()) {
  const QPixmap face = faces::Bitmap(faceId);
  PaintCached(w, QStringLiteral("wells/%1").arg(face.cacheKey()) + FieldPlaces(w), [&](QPainter& p) {
    p.drawPixmap(0, 0, face);
    for (const CNumEdit* field : w->findChildren<CNumEdit*>(Qt::FindDirectChildrenOnly))
      if (field->isVisibleTo(w)) CSkinPainter::PaintWell(p, field->geometry(), 1);
  }, region);
}

// The frame of a small dialog of the output pages, `w` x `h` dialog units
// in its template font (`base`): fixed size, dialog font and brush.
inline void SetUpDialog(QDialog* d, int w, int h, dlgunits::BaseUnits base) {
  d->setFixedSize(dlgunits::ToPixelsX(w, base), dlgunits::ToPixelsY(h, base));
  d->setFont(g_DialogFont16);
  QPalette palette = d->palette();
  palette.setBrush(QPalette::Window, g_DialogBrush);
  d->setPalette(palette);
  d->setAutoFillBackground(true);
}

// A dialog's push button with its id at `place` (pixels); only the default
// button answers Enter.
inline QPushButton* AddButton(QWidget* parent, int id, const QRect& place) {
  auto* b = new QPushButton(parent);
  SetDlgCtrlID(b, id);
  b->setGeometry(place);
  b->setAutoDefault(false);
  return b;
}

// The map questions' button row: y 56, 50 x 14 units.
inline QPushButton* AddRowButton(QWidget* parent, int id, int x, dlgunits::BaseUnits base) {
  return AddButton(parent, id, dlgunits::ToPixels(x, 56, 50, 14, base));
}

}  // namespace pagebuild
