/*
 * Keeps a string-table reference and the text last shown for it, so that a language switch
 * translates the text again only while the widget still shows it.
 */
#include "controls/widgets/TableText.h"

#include <utility>

#include "res/Language.h"

QString CTableText::Set(TextRef text) {
  m_held = text.id != 0 || !text.values.empty();
  m_text = std::move(text);
  m_shown = m_held ? language::Text(m_text) : QString();
  return m_shown;
}

void CTableText::Clear() {
  m_held = false;
  m_text = {};
  m_shown.clear();
}

std::optional<QString> CTableText::Refresh(const QString& shown) {
  if (!m_held) return std::nullopt;
  // A mismatch means a plain text was set since, so the reference is dropped for good.
  if (shown != m_shown) {
    Clear();
    return std::nullopt;
  }
  m_shown = language::Text(m_text);
  return m_shown;
}
