// One line of link-status text on a dark face; the text can blink red.
#pragma once

#include <QAbstractButton>

#include "controls/widgets/TableText.h"
#include "controls/widgets/WinDefs.h"

class CShowLink : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CShowLink(QWidget* parent = nullptr);
  ~CShowLink() override;

  // Fixes the kind from the template's button style: check boxes and radio
  // buttons keep the system look, push buttons are drawn here.
  void PreSubclassWindow(unsigned style);
  void SetText(const QString& text);
  // A string-table text (the link state), shown in the current language.
  void SetTextId(int id);
  void StartBlink();
  void StopBlink();
  void SetFont(const QFont* font) { m_font = font; update(); }

  bool Blinking() const { return m_blinking != 0; }
  int BlinkPhase() const { return m_blinkPhase; }
  COLORREF ShownTextColor() const;
  int Kind() const { return m_kind; }

  static constexpr int kBlinkTimer = 1000;
  static constexpr int kBlinkPeriodMs = 1001;
  static constexpr int kRightMargin = 19;

 protected:
  void paintEvent(QPaintEvent*) override;
  void timerEvent(QTimerEvent* e) override;
  void DrawItem();
  void OnTimer(int id);
  void changeEvent(QEvent* e) override;
  void OnLanguageChanged();

 private:
  int m_kind = 0;
  COLORREF m_textColor = RGB(250, 250, 250);
  COLORREF m_blinkOffColor = RGB(250, 250, 250);
  COLORREF m_blinkOnColor = RGB(255, 0, 0);
  COLORREF m_faceColor = RGB(76, 76, 76);
  const QFont* m_font = nullptr;
  int m_blinking = 0;
  int m_blinkPhase = 0;
  int m_blinkTimer = 0;
  CTableText m_text;
};
