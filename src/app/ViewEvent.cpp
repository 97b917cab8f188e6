/*
 * Builds the posted view event by moving the byte copy in, and registers the event type once, on
 * first use.
 */
#include "app/ViewEvent.h"

#include <utility>

ViewEvent::ViewEvent(unsigned message, uintptr_t wParam, intptr_t lParam, std::vector<uint8_t> data)
    : QEvent(Type()), m_message(message), m_wParam(wParam), m_lParam(lParam), m_data(std::move(data)) {}

QEvent::Type ViewEvent::Type() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}
