/*
 * Draws with the style's radio-button element, after replacing the text colours in that paint's
 * option palette with the chosen colour; no background is filled behind it. The text follows
 * language changes through the string-table helper.
 */
#include "controls/widgets/ButtonRadio.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

CButtonRadio::CButtonRadio(QWidget* parent) : QRadioButton(parent) {
  setAutoFillBackground(false);
  setAttribute(Qt::WA_NoSystemBackground);
}

CButtonRadio::CButtonRadio(const QString& text, QWidget* parent) : CButtonRadio(parent) { setText(text); }

CButtonRadio::~CButtonRadio() = default;

void CButtonRadio::SetTextId(int id) { setText(m_text.Set(id)); }

void CButtonRadio::OnLanguageChanged() {
  // Refresh gives a value only when there is a new text; otherwise the current text stays.
  if (auto t = m_text.Refresh(text())) setText(*t);
}

void CButtonRadio::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) OnLanguageChanged();
  QRadioButton::changeEvent(e);
}

void CButtonRadio::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  OnCtlColor(opt.palette);
  p.drawControl(QStyle::CE_RadioButton, opt);
}

void CButtonRadio::OnCtlColor(QPalette& pal) const {
  const QColor c = ToQColor(m_textColor);
  pal.setColor(QPalette::WindowText, c);
  pal.setColor(QPalette::ButtonText, c);
}
