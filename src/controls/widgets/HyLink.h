// Static text that acts as a hyperlink: light grey background, red text while
// the pointer is over it, the hand cursor, and a click opens the text.
#pragma once

#include <QLabel>
#include <functional>

#include "controls/widgets/HoverTracker.h"
#include "controls/widgets/TableText.h"
#include "controls/widgets/WinDefs.h"

class CHyLink : public QLabel {
  Q_OBJECT
 public:
  explicit CHyLink(QWidget* parent = nullptr);
  ~CHyLink() override;

  // The template's static style (SS_*); SS_NOTIFY makes clicks open the link.
  void SetStyle(unsigned style) { m_style = style; update(); }
  unsigned Style() const { return m_style; }
  bool GetHover() const { return m_tracker.Hover(); }
  bool HasCapture() const { return m_captured; }
  // Clears the hover look and lets the pointer go.
  void ResetHover();
  // The link text, a string-table text shown in the current language.
  void SetTextId(int id);

  // Opens a link text; the default hands it to the desktop. Tests replace it;
  // an empty opener restores the default.
  using Opener = std::function<void(const QString&)>;
  static void SetOpener(Opener opener);

  COLORREF ShownTextColor() const { return GetHover() ? m_hoverColor : m_textColor; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;

  void OnPaint();
  void OnMouseMove(QPoint pos);
  void OnSetCursor();
  void OnClicked();
  void OnLanguageChanged();

 private:
  CHoverTracker m_tracker{this};
  CTableText m_linkText;
  COLORREF m_textColor = RGB(0, 0, 0);
  COLORREF m_hoverColor = RGB(255, 0, 0);
  COLORREF m_backColor = RGB(229, 229, 229);
  unsigned m_style = 0;
  bool m_captured = false;
};
