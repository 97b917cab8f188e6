// Static text that draws only its letters, so the dialog's own background
// shows through around them. Its text may be set from any thread: a call off
// the UI thread is carried over to it.
#pragma once

#include <QLabel>

#include "controls/widgets/TableText.h"
#include "controls/widgets/WinDefs.h"

class CTransparentStatic : public QLabel {
  Q_OBJECT
 public:
  explicit CTransparentStatic(QWidget* parent = nullptr);
  ~CTransparentStatic() override;

  // Sets the text when it differs from the last one given (case-sensitive).
  virtual void SetText(const QString& text);
  // A string-table text, shown in the current language (UI thread only).
  void SetTextId(int id);
  void SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_textColor; }
  // The template's static style (SS_*).
  void SetStyle(unsigned style) { m_style = style; update(); }
  unsigned Style() const { return m_style; }
  // Window text, as the framework's set-text message: the parent repaints
  // under the label first, so a shorter text leaves nothing of the old one.
  void SetWindowText(const QString& text);
  int WindowTextSets() const { return m_windowTextSets; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void OnPaint();
  void changeEvent(QEvent* e) override;
  void OnLanguageChanged();

 private:
  COLORREF m_textColor = RGB(0, 0, 0);
  QString m_storedText;
  unsigned m_style = 0;
  int m_windowTextSets = 0;
  CTableText m_text;
};
