// Draws the faces of the skin manifest. Every face is painted in code at its
// manifest size, so the look stays one style across the program and both
// languages; an image resource ":/skins/bitmap/<id>.png" or
// ":/skins/png/<id>.png" replaces the drawing when one is compiled in.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <vector>

#include "res/SkinManifest.h"

class QPainter;

class CSkinPainter {
 public:
  // The face of a type and id in the current language (g_Chinese). A null
  // pixmap when the id names no face; callers then draw the system button face.
  // A drawn face has `ratio` device pixels to each of its logical ones
  // (pixelratio::Default() when not given), its manifest size in logical
  // pixels; a compiled-in image keeps its own size at ratio 1.
  static QPixmap Face(SkinRes res, int id);
  static QPixmap Face(SkinRes res, int id, bool chinese);
  static QPixmap Face(SkinRes res, int id, bool chinese, qreal ratio);
  // A button face with nothing behind its rounded corners, for a button on a
  // dark page: the page shows through them where Face() stands the light
  // dialog colour. Null when the id names no button face.
  static QPixmap OpenCornerFace(SkinRes res, int id, bool chinese, qreal ratio);
  // Manifest size of the face; an invalid size for an unknown id.
  static QSize FaceSize(SkinRes res, int id);
  // Paints a face description into a rectangle.
  static void Paint(QPainter& p, const QRect& r, const SkinFace& face, bool chinese);
  // The plain system button face, used wherever a state has no face.
  static void PaintSystemFace(QPainter& p, const QRect& r);
  static QColor SystemFaceColor();
  // The one dark well that a value field with light text sits in wherever
  // its page's face is light: `field` is the field's rectangle, the well
  // reaches `margin` pixels beyond it on every side.
  static void PaintWell(QPainter& p, const QRect& field, int margin = 2);
  static QColor WellColor();
  // The colours a face marks its see-through pixels with (a thumb's corners):
  // a page keys them out, so none of them may reach the screen.
  static std::vector<QColor> KeyColours();
  // A disabled caption's pen: `wanted` when it reads at 3:1 against the face
  // it is drawn on (the mean of `face` under `where`, logical pixels; the
  // system face when there is no picture), else the nearest darker (or
  // lighter) colour that does.
  static QColor ReadableDisabled(const QColor& wanted, const QPixmap& face, const QRect& where);
  static QColor ReadableDisabled(const QColor& wanted, const QColor& face);
  // `font` made smaller, a pixel at a time, until the advance and the ink of
  // `text` fit `room`, never below the size at which its ideographs and
  // capitals can be read.
  static QFont FitToRoom(QFont font, const QString& text, QSizeF room);
  static void ClearCache();
};
