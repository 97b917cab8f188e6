// Pictures of widgets for people to look at: PNG files under the build's
// shots folder (TARVEX_SHOTS_DIR), one per widget state or one sheet of many.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

class QWidget;

namespace shots {
// Folder of the pictures, created on first use.
QString Dir();
// Saves a picture of w as <name>.png; returns the file path.
QString Save(QWidget* w, const QString& name);
QString Save(const QPixmap& pm, const QString& name);
// The widget as it would appear on screen now.
QImage Grab(QWidget* w);
}  // namespace shots
