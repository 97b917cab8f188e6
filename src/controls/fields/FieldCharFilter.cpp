#include "controls/fields/FieldCharFilter.h"

#include "controls/fields/core/Gb2312Text.h"

bool FieldCharFilter::Allowed(QChar c) const {
  const char16_t u = c.unicode();
  if (u >= 0x20 && u <= 0x7E) return true;
  if (m_mode == Mode::PrintableAscii) return false;
  // Half of a surrogate pair never has a GB2312 code.
  return gb2312::CharBytes(QString(c).toStdString()) == 2;
}

QValidator::State FieldCharFilter::validate(QString& input, int&) const {
  // The refused characters of the new text must all come from the old one,
  // in order: deleting them is fine, adding one is not.
  qsizetype from = 0;
  for (QChar c : input) {
    if (Allowed(c)) continue;
    qsizetype at = from;
    while (at < m_baseline.size() && m_baseline[at] != c) ++at;
    if (at >= m_baseline.size()) return Invalid;
    from = at + 1;
  }
  return Acceptable;
}
