/*
 * Writes pictures of widgets as PNG files under one folder, the build's folder unless the
 * environment names another. When a picture is of the screen kind, every visible pixel is checked
 * against the skin's key colours. A match records a non-fatal failure on the running test, naming
 * how many pixels matched and where the first few lie.
 */
#include "support/Shots.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <algorithm>

#include "res/SkinPainter.h"

namespace shots {

KeyPixels FindKeyColour(const QImage& picture, size_t keep) {
  KeyPixels found;
  std::vector<QRgb> keys;
  // Alpha is stripped from the key colours so that only RGB values are compared.
  for (const QColor& c : CSkinPainter::KeyColours()) keys.push_back(c.rgb() & 0xFFFFFF);
  // Converted so that each scan line can be read as an array of QRgb values.
  const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // A see-through pixel shows nothing, whatever colour it keeps.
      if (qAlpha(line[x]) == 0) continue;
      if (std::find(keys.begin(), keys.end(), line[x] & 0xFFFFFF) == keys.end()) continue;
      // Keeps the first `keep` positions in row-by-row order, but counts every match.
      if (found.first.size() < keep) found.first.emplace_back(x, y);
      ++found.count;
    }
  }
  return found;
}

QString Describe(const KeyPixels& found) {
  QString s = QStringLiteral("%1 key-coloured pixels, at").arg(found.count);
  for (const QPoint& p : found.first) s += QStringLiteral(" (%1,%2)").arg(p.x()).arg(p.y());
  return s;
}

QString Dir() {
  QString dir = QString::fromUtf8(TARVEX_SHOTS_DIR);
  // An empty variable counts as unset.
  if (const QByteArray env = qgetenv("TARVEX_SHOTS_DIR"); !env.isEmpty()) dir = QString::fromLocal8Bit(env);
  QDir().mkpath(dir);
  return dir;
}

QString Save(const QPixmap& pm, const QString& name, Kind kind) {
  const QString path = Dir() + QLatin1Char('/') + name + QStringLiteral(".png");
  // Names may hold slashes, such as form/output from the screen walk, so the file's own subfolder
  // is made too.
  QDir().mkpath(QFileInfo(path).absolutePath());
  pm.save(path, "PNG");
  // The picture is what the installer would see: a key colour in it is a
  // face drawn without its mask.
  if (kind == Kind::Screen) {
    const KeyPixels found = FindKeyColour(pm.toImage());
    // The failure does not stop the test, and the file is already written for a person to inspect.
    if (found.count > 0) ADD_FAILURE() << "shot " << name.toStdString() << ": " << Describe(found).toStdString();
  }
  return path;
}

QString Save(QWidget* w, const QString& name, Kind kind) { return Save(w->grab(), name, kind); }

// RGB32 drops alpha, so pixel probes compare opaque colours only.
QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace shots
