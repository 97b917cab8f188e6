// Where the widgets find the picture of a resource id: an image registered at
// run time for that type and id (a skin file, or a face a test builds), else
// the skin manifest's drawing. Bitmap and PNG ids are separate spaces.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>

namespace faces {
// Null when the id names no bitmap face (id 0 included).
QPixmap Bitmap(unsigned id);
// The size a bitmap face is laid out at, without drawing it: a registered
// image's own size, else the manifest's; invalid when the id names no face.
QSize BitmapSize(unsigned id);
// Null when the id names no PNG face or its image cannot be read.
QImage Png(unsigned id);

// Registered images win over the manifest; a null image unregisters the id.
void RegisterBitmap(unsigned id, const QPixmap& pm);
void RegisterPng(unsigned id, const QImage& img);
void ClearRegistered();
}  // namespace faces
