/*
 * Keeps the preset name editable as GB2312 text without splitting a double-byte character. A
 * FieldCharFilter validator decides which characters are allowed, GB2312 with alignment on or
 * printable ASCII with it off, and is told each accepted text as its baseline. Typed and committed
 * characters pass through OnChar, which pads with a space when the byte count is odd. Focus loss
 * runs the aligner over the whole text.
 */
#include "controls/fields/ChEnEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "controls/fields/FieldCharFilter.h"
#include "controls/fields/core/Gb2312Text.h"

CChEnEdit::CChEnEdit(QWidget* parent) : QLineEdit(parent) {
  m_filter = new FieldCharFilter(FieldCharFilter::Mode::Gb2312, this);
  setValidator(m_filter);
  // Each text change becomes the filter's baseline, so the validator always judges input against
  // the text now shown.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { m_filter->SetBaseline(t); });
}

CChEnEdit::~CChEnEdit() = default;

void CChEnEdit::EnableAlign(int on) {
  m_bAlign = on ? 1 : 0;
  m_filter->SetMode(m_bAlign ? FieldCharFilter::Mode::Gb2312 : FieldCharFilter::Mode::PrintableAscii);
}

void CChEnEdit::SetWindowText(const QString& t) {
  m_filter->SetBaseline(t);
  setText(t);
}

int CChEnEdit::ByteLength() const {
  const auto bytes = gb2312::FromUtf8(text().toStdString());
  // A conversion failure gives -1, which OnChar treats as "do not pad".
  return bytes ? static_cast<int>(bytes->size()) : -1;
}

bool CChEnEdit::OnChar(const QString& ch) {
  if (ch.size() != 1 || !m_bAlign) return true;  // the filter judges the rest
  if (gb2312::CharBytes(ch.toStdString()) != 2) return true;
  // The length of the line decides, not the caret position.
  const int length = ByteLength();
  // For example, "abc" is 3 bytes, so a space makes it 4 and the double-byte character then
  // inserted by the base handler lands on offset 4.
  if (length >= 0 && !IsEven(length)) insert(QStringLiteral(" "));
  return true;
}

void CChEnEdit::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  if (!t.isEmpty() && t[0].isPrint() && !OnChar(t)) return;
  QLineEdit::keyPressEvent(e);
}

void CChEnEdit::inputMethodEvent(QInputMethodEvent* e) {
  const QString commit = e->commitString();
  if (commit.size() == 1 && !OnChar(commit)) return;
  QLineEdit::inputMethodEvent(e);
}

void CChEnEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A popup taking focus, such as the context menu, leaves the text alone until focus really
  // leaves.
  if (e->reason() != Qt::PopupFocusReason) OnKillFocus();
}

void CChEnEdit::OnKillFocus() {
  if (!m_bAlign) return;
  const auto bytes = gb2312::FromUtf8(text().toStdString());
  if (!bytes) return;
  const std::string aligned = gb2312::AlignDoubleBytes(*bytes);
  // The text is written back only when alignment changed it, through SetWindowText so the baseline
  // follows.
  if (aligned == *bytes) return;
  if (const auto utf8 = gb2312::ToUtf8(aligned)) SetWindowText(QString::fromStdString(*utf8));
}
