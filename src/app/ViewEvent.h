// One of the program's window messages (link/WindowMessages.h) on its way to
// the main view: message, wParam, lParam and a copy of the bytes it is
// about. Posted with QCoreApplication::postEvent, so any thread may send it
// and none waits for the view.
#pragma once

#include <QEvent>
#include <cstdint>
#include <vector>

class ViewEvent : public QEvent {
 public:
  ViewEvent(unsigned message, uintptr_t wParam, intptr_t lParam, std::vector<uint8_t> data = {});

  // The event type, registered once per process.
  static QEvent::Type Type();

  unsigned Message() const { return m_message; }
  uintptr_t WParam() const { return m_wParam; }
  intptr_t LParam() const { return m_lParam; }
  const std::vector<uint8_t>& Data() const { return m_data; }

 private:
  unsigned m_message;
  uintptr_t m_wParam;
  intptr_t m_lParam;
  std::vector<uint8_t> m_data;
};
