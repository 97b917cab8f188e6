// The two partner buttons a button lights together with while the pointer
// is over it. Partners are held weakly: one that is destroyed simply drops
// out. Button is any class with SetHover(bool).
#pragma once

#include <QPointer>

template <class Button>
class CPartnerPair {
 public:
  void Set(Button* first, Button* second) {
    m_first = first;
    m_second = second;
  }
  void Forget() { m_first = m_second = nullptr; }

  // Lights or dims both partners, unless the button passing it on is lit
  // (checked): a lit button keeps its partners as they are.
  void PassHover(bool lit, bool hover) const {
    if (lit) return;
    if (m_first) m_first->SetHover(hover);
    if (m_second) m_second->SetHover(hover);
  }

 private:
  QPointer<Button> m_first;
  QPointer<Button> m_second;
};
