// A string-table text that a widget shows, kept as its id (and values) so that
// a language switch can show it in the other language (res/Language.h). A
// widget holds one per text it shows from the tables:
//
//   void CMyLabel::SetTextId(int id) { setText(m_text.Set(id)); }
//   void CMyLabel::OnLanguageChanged() {
//     if (auto t = m_text.Refresh(text())) setText(*t);
//   }
//
// A text the widget was given plainly since (setText with a sentence, a
// number) is not the table's: Refresh then forgets the id and leaves it.
#pragma once

#include <QString>
#include <optional>

#include "model/TextIds.h"

class CTableText {
 public:
  // Keeps the text and returns it in the current language; an empty TextRef
  // keeps nothing and gives an empty text.
  QString Set(TextRef text);
  QString Set(int id) { return Set(TextRef{id, {}}); }
  void Clear();

  bool Held() const { return m_held; }
  int Id() const { return m_text.id; }
  const TextRef& Ref() const { return m_text; }

  // When `shown` is still what Set or Refresh last gave, the text in the
  // current language (remembered as the one now shown); otherwise nothing,
  // and the id is forgotten.
  std::optional<QString> Refresh(const QString& shown);

 private:
  TextRef m_text;
  QString m_shown;
  bool m_held = false;
};
