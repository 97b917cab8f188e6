// Where the widgets find the picture of a resource id: an image registered at
// run time for that type and id (a skin file, or a face a test builds), else
// the skin manifest's drawing. Bitmap and PNG ids are separate spaces.
// Pictures come at a device pixel ratio (res/PixelRatio.h): sizes in layout
// are their logical sizes (pixelratio::LogicalSize), never pixmap.size().
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <functional>

namespace faces {
// Null when the id names no bitmap face (id 0 included). A drawn face comes
// at `ratio` (pixelratio::Default() when 0: pass pixelratio::Of(painter) when
// painting); a registered image as it was registered.
QPixmap Bitmap(unsigned id, qreal ratio = 0);
// The size a bitmap face is laid out at, without drawing it: a registered
// image's own size, else the manifest's; invalid when the id names no face.
QSize BitmapSize(unsigned id);
// Null when the id names no PNG face or its image cannot be read.
QImage Png(unsigned id, qreal ratio = 0);

// Registered images win over the manifest; a null image unregisters the id.
void RegisterBitmap(unsigned id, const QPixmap& pm);
// A face drawn in code on demand, at the ratio asked for (kept per ratio).
using Drawer = std::function<QPixmap(qreal ratio)>;
void RegisterBitmap(unsigned id, Drawer draw);
void RegisterPng(unsigned id, const QImage& img);
void ClearRegistered();
}  // namespace faces
