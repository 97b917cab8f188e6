/*
 * Maps DT_* flags onto Qt alignment, wrapping, eliding and clipping, after stripping mnemonic
 * ampersands, so that every label lays out its text the same way.
 */
#include "controls/widgets/WinDrawText.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/widgets/WinDefs.h"

namespace wintext {

QString StripPrefix(const QString& text, unsigned flags) {
  if (flags & DT_NOPREFIX) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A doubled ampersand gives one literal '&' and a single one is dropped, so "&&Save &As" shows
    // as "&Save As".
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

unsigned FlagsFromStaticStyle(unsigned style) {
  unsigned f = 0;
  if (style & SS_RIGHT) f |= DT_RIGHT;
  if (style & SS_CENTER) f |= DT_CENTER;
  if (style & SS_CENTERIMAGE) f |= DT_VCENTER | DT_SINGLELINE;
  if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
  // SS_WORDELLIPSIS holds both the end and the path bits, so it has to be tested first.
  if ((style & SS_WORDELLIPSIS) == SS_WORDELLIPSIS)
    f |= DT_WORD_ELLIPSIS;
  else if (style & SS_ENDELLIPSIS)
    f |= DT_END_ELLIPSIS;
  else if (style & SS_PATHELLIPSIS)
    f |= DT_PATH_ELLIPSIS;
  // Any bit of 0xC20C, which covers the ellipsis and centre-image bits, turns word break off.
  // SS_CENTER alone gives DT_CENTER together with DT_WORDBREAK.
  if (!(style & 0xC20C)) f |= DT_WORDBREAK;
  return f;
}

void DrawText(QPainter& p, const QRect& r, const QString& raw, unsigned flags) {
  QString text = StripPrefix(raw, flags);
  if (text.isEmpty()) return;
  int align = 0;
  // Right wins over centre when both flags are set.
  if (flags & DT_RIGHT)
    align |= Qt::AlignRight;
  else if (flags & DT_CENTER)
    align |= Qt::AlignHCenter;
  else
    align |= Qt::AlignLeft;
  const bool single = flags & DT_SINGLELINE;
  // Vertical placement applies to one line only; several lines start at the top.
  if (single && (flags & DT_VCENTER))
    align |= Qt::AlignVCenter;
  else if (single && (flags & DT_BOTTOM))
    align |= Qt::AlignBottom;
  else
    align |= Qt::AlignTop;
  if (single)
    align |= Qt::TextSingleLine;
  else if (flags & DT_WORDBREAK)
    align |= Qt::TextWordWrap;

  const QFontMetrics fm(p.font());
  // Eliding measures against the rectangle's width in the painter's current font.
  if (flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
    text = fm.elidedText(text, Qt::ElideRight, r.width());
  else if (flags & DT_PATH_ELLIPSIS)
    text = fm.elidedText(text, Qt::ElideMiddle, r.width());

  // save and restore keep the clip from reaching the caller's later drawing.
  p.save();
  if (flags & DT_NOCLIP) {
    p.drawText(r, align | Qt::TextDontClip, text);
  } else {
    p.setClipRect(r, Qt::IntersectClip);
    p.drawText(r, align, text);
  }
  p.restore();
}

}  // namespace wintext
