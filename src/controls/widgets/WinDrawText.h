// Text output with the alignment, wrapping, ellipsis and clipping flags of the
// dialog templates, so every label lays its text out the same way.
#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace wintext {
// Draws text in r with DT_* flags. Without DT_NOCLIP the text is clipped to r.
void DrawText(QPainter& p, const QRect& r, const QString& text, unsigned flags);
// The text as shown: '&' marks a mnemonic unless DT_NOPREFIX is given.
QString StripPrefix(const QString& text, unsigned flags);
// DT_* flags of a static control's SS_* style, as labels derive them.
unsigned FlagsFromStaticStyle(unsigned style);
}  // namespace wintext
