// Pictures of widgets for people to look at: PNG files under the build's
// shots folder (TARVEX_SHOTS_DIR), one per widget state or one sheet of many.
// A picture of a screen is also looked at by the test that takes it: a pixel
// of a skin key colour in it fails that test.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <vector>

class QWidget;

namespace shots {
// What a picture shows: a screen as the installer sees it, or the skin's
// raw faces, where the key colours that mark see-through pixels belong.
enum class Kind { Screen, FaceCatalogue };

// The pixels of a picture that carry a key colour: how many, and where the
// first few are (device pixels).
struct KeyPixels {
  int count = 0;
  std::vector<QPoint> first;
};
KeyPixels FindKeyColour(const QImage& picture, size_t keep = 4);
// "N key-coloured pixels, at (x,y) (x,y) ...", for a failure message.
QString Describe(const KeyPixels& found);

// Folder of the pictures, created on first use.
QString Dir();
// Saves a picture of w as <name>.png; returns the file path.
QString Save(QWidget* w, const QString& name, Kind kind = Kind::Screen);
QString Save(const QPixmap& pm, const QString& name, Kind kind = Kind::Screen);
// The widget as it would appear on screen now.
QImage Grab(QWidget* w);
}  // namespace shots
