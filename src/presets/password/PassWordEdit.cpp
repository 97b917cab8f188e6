/*
 * A masked line edit that lets only the characters fixedpassword::IsAccepted takes get through. It
 * filters every path that can add text: key presses, input-method commits, paste shortcuts, drops,
 * the middle-button paste and the context menu. Key presses and commits go through the same
 * Accepted filter, and the length limit comes from setMaxLength.
 */
#include "presets/password/PassWordEdit.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

#include "presets/password/core/FixedPassword.h"

namespace {

// The acceptable characters of a typed or composed text.
QString Accepted(const QString& text) {
  // Code points of 128 and above are rejected before the char cast, so a non-ASCII character can
  // never narrow onto an accepted ASCII byte.
  QString kept;
  for (QChar c : text)
    if (c.unicode() < 128 && fixedpassword::IsAccepted(static_cast<char>(c.unicode()))) kept.append(c);
  return kept;
}

}  // namespace

CPassWordEdit::CPassWordEdit(QWidget* parent) : QLineEdit(parent) {
  setEchoMode(QLineEdit::Password);
  setMaxLength(fixedpassword::kMaxChars);
  setAlignment(Qt::AlignCenter);
  setDragEnabled(false);
  setAcceptDrops(false);
  setContextMenuPolicy(Qt::NoContextMenu);
}

void CPassWordEdit::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut)) {
    e->accept();
    return;
  }
  const QString text = e->text();
  const bool printable = !text.isEmpty() && text.at(0).isPrint();
  // Only unmodified printable text is filtered. If filtering changes it (for example "a!" becomes
  // "a"), just the kept part is inserted and the key is consumed. Text that is already acceptable,
  // as well as editing and navigation keys, goes to QLineEdit unchanged.
  if (printable && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    const QString kept = Accepted(text);
    if (kept != text) {
      if (!kept.isEmpty()) insert(kept);
      e->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

void CPassWordEdit::inputMethodEvent(QInputMethodEvent* e) {
  const QString kept = Accepted(e->commitString());
  if (kept == e->commitString()) {
    QLineEdit::inputMethodEvent(e);
    return;
  }
  // The event is rebuilt with the same preedit, attributes and replacement span, so composition
  // still displays, but only the filtered commit text enters.
  QInputMethodEvent filtered(e->preeditString(), e->attributes());
  filtered.setCommitString(kept, e->replacementStart(), e->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
  e->accept();
}

void CPassWordEdit::mousePressEvent(QMouseEvent* e) {
  // The X11 selection paste of the middle button adds nothing either.
  if (e->button() == Qt::MiddleButton) {
    e->accept();
    return;
  }
  QLineEdit::mousePressEvent(e);
}

// The menu is swallowed as well as disabled by policy, so no copy or paste entry can ever appear.
void CPassWordEdit::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }
