// Keeps characters a field cannot store out of it, typed, pasted or dropped:
// every user edit is checked against the text before it, so characters the
// program itself shows ("关闭", "毫秒", "°") stay while the user may add
// only allowed ones. A refused character is refused whole.
#pragma once

#include <QString>
#include <QValidator>

class FieldCharFilter : public QValidator {
 public:
  enum class Mode {
    PrintableAscii,  // numeric fields, and names stored one byte a character
    Gb2312,          // names stored as GB2312 bytes: any character with a code
  };
  explicit FieldCharFilter(Mode mode, QObject* parent = nullptr) : QValidator(parent), m_mode(mode) {}
  void SetMode(Mode mode) { m_mode = mode; }
  Mode GetMode() const { return m_mode; }
  // The text the next edit starts from; the field keeps it current.
  void SetBaseline(const QString& text) { m_baseline = text; }
  State validate(QString& input, int& pos) const override;
  bool Allowed(QChar c) const;

 private:
  Mode m_mode;
  QString m_baseline;
};
