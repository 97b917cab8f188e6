// Fonts described the way the dialog templates describe them: a face,
// a cell height in pixels and a weight from 100 to 1000. A cell height maps to
// a Qt pixel size of height / 1.117, which gives the same look.
#pragma once

#include <QFont>
#include <QString>

namespace winfont {
// Windows weights run to 1000 and callers pass up to 1200; Qt stops at 900.
QFont::Weight QtWeight(int weight);
// Pixel size of a cell height; a negative height is a character height.
int PixelSize(int height);
QFont Make(const QString& face, int height, int weight, bool italic = false);
inline QFont Arial(int height, int weight = 400) { return Make(QStringLiteral("Arial"), height, weight); }
}  // namespace winfont
