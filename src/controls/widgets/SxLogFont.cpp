/*
 * Describes a font by height in tenths of a point, weight, italic flag and face, and builds the
 * matching QFont.
 */
#include "controls/widgets/SxLogFont.h"

#include "res/WinFont.h"

CSxLogFont::CSxLogFont(int height, int weight, bool italic, const char* face)
    : m_height(height), m_weight(weight), m_italic(italic),
      m_face(QString::fromUtf8(face ? face : "").left(31)) {}

QFont CSxLogFont::ToPointFont() const {
  // An empty or null face gives Arial. A height of 0 or less gives 8 points, and a height of 100
  // gives 10.
  QFont f(m_face.isEmpty() ? QStringLiteral("Arial") : m_face);
  f.setPointSizeF(m_height > 0 ? m_height / 10.0 : 8.0);
  f.setWeight(winfont::QtWeight(m_weight));
  f.setItalic(m_italic);
  f.setStyleHint(QFont::SansSerif);
  return f;
}
