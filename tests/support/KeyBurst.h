// A burst of keys as a held key's auto-repeat, a fast typist or a busy
// machine delivers them: every press and release is posted to the window at
// once, none handled before the last is queued, then all are handled in one
// go. Like a key from the window system, each reaches whatever has the
// window's focus when it is handled, not when it was sent.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace keyburst {

struct Key {
  int key = 0;
  QString text;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

inline std::vector<Key> Repeat(int key, int count) {
  const Qt::KeyboardModifiers m = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
  return std::vector<Key>(static_cast<size_t>(count), Key{key, QString(), m});
}

// The characters of `text` (digits, '.', '-') as typed.
inline std::vector<Key> Typed(const QString& text) {
  std::vector<Key> keys;
  for (QChar c : text) {
    const int key = c == '.'   ? Qt::Key_Period
                    : c == '-' ? Qt::Key_Minus
                               : Qt::Key_0 + c.digitValue();
    keys.push_back({key, QString(c)});
  }
  return keys;
}

inline std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Queues the keys to `widget`'s window without handling any.
inline void Post(QWidget* widget, const std::vector<Key>& keys) {
  QWindow* window = widget->window()->windowHandle();
  for (const Key& k : keys) {
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, k.text));
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers, k.text));
  }
}

// Queues them, then handles everything queued.
inline void Send(QWidget* widget, const std::vector<Key>& keys) {
  Post(widget, keys);
  QCoreApplication::processEvents();
}

}  // namespace keyburst
