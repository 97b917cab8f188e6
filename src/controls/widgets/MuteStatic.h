// Clickable two-state label: "On" in white on a dark face or "OFF" in red on
// a light face, in a heavy Arial, with the hand cursor over it.
#pragma once

#include <QLabel>

#include "controls/widgets/HoverTracker.h"
#include "controls/widgets/TableText.h"
#include "controls/widgets/WinDefs.h"

class CMuteStatic : public QLabel {
  Q_OBJECT
 public:
  explicit CMuteStatic(QWidget* parent = nullptr);
  ~CMuteStatic() override;

  // Adds the notify style, so clicks reach the parent.
  void PreSubclassWindow();
  void SetTextColors(COLORREF on, COLORREF off);
  void SetFaceColors(COLORREF on, COLORREF off);
  void SetTexts(const QString& on, const QString& off);
  // The two texts as string-table texts, shown in the current language.
  void SetTextIds(int on, int off);
  void SetState(int state);
  int GetState() const { return m_state; }
  void SetFontSize(int height, int weight);
  // Every mode shows the plain "On" and "OFF".
  void SetTextMode(int mode);

  QString ShownText() const { return m_state ? m_onText : m_offText; }
  COLORREF ShownTextColor() const { return m_state ? m_onTextColor : m_offTextColor; }
  COLORREF ShownFaceColor() const { return m_state ? m_onFace : m_offFace; }

 signals:
  // The static-control click notification.
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void OnPaint();
  void OnSetCursor();
  void changeEvent(QEvent* e) override;
  void OnLanguageChanged();

 private:
  void RedrawNow() { repaint(); }

  COLORREF m_onFace = RGB(100, 105, 109);
  COLORREF m_offFace = RGB(200, 201, 205);
  COLORREF m_onTextColor = RGB(255, 255, 255);
  COLORREF m_offTextColor = RGB(255, 0, 0);
  QString m_onText = QStringLiteral("On");
  QString m_offText = QStringLiteral("OFF");
  int m_state = 1;
  int m_fontHeight = 16;
  int m_fontWeight = 900;
  CHoverTracker m_tracker{this};
  CTableText m_onTableText;
  CTableText m_offTableText;
  unsigned m_style = 0;
};
