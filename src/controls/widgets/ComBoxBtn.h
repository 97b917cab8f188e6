// Skinned button that behaves as a drop-down list box: a face with the
// committed item's text over it (the right part of the face is the arrow);
// a press opens the popup list below the button, or above it near the bottom
// of the screen's work area. Choosing an item, or a wheel notch over the
// button, commits it and posts `chosen(notify id, index)`; SetCurSel from a
// page commits silently. Closing the list without a choice changes nothing,
// nor does a notch while there is no list to step, then or later.
#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QPoint>
#include <QString>

#include "controls/widgets/HoverTracker.h"
#include "controls/widgets/WinDefs.h"
#include "controls/widgets/core/DropListModel.h"

class CDropWnd;

class CComBoxBtn : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CComBoxBtn(QWidget* parent = nullptr);
  ~CComBoxBtn() override;

  // Fixes the draw mode from the template's button style.
  void PreSubclassWindow(unsigned style);
  void SetBitmap(unsigned normal, unsigned hover);
  void SetDisabledBitmap(unsigned id);
  // Creates the popup and its list; false when it cannot. The owner argument
  // has no further use: the choice goes to whoever connects `chosen`.
  bool CreateDropList(QWidget* owner, int notifyId);
  void EnableHoverNotify(bool on) { m_tracker.EnableNotify(on); }

  // List operations; before CreateDropList they are safe no-ops (-1).
  int AddString(const QString& text);
  int InsertString(int index, const QString& text);
  int AddItem(const QString& text, int group, COLORREF textColour, COLORREF highlightColour);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  // Commits an item and shows its text at once, posting nothing. -1 clears
  // item and text; other indexes outside the list change nothing.
  void SetCurSel(int index);
  int GetCurSel() const;

  void SetTextColors(COLORREF normal, COLORREF hover);
  void SetHighlightColor(COLORREF c) { m_highlightTextColor = c; }
  void SetFonts(QFont* normal, QFont* hover);
  void SetHighlighted(bool on);
  // The hover look; the view clears it after handling a choice.
  void SetHover(bool hover);
  bool GetHover() const { return m_tracker.Hover(); }

  void ShowDropList();
  bool IsDropListOpen() const;
  CDropWnd* DropWnd() const { return m_drop; }
  int NotifyId() const { return m_notifyId; }
  int MaxListHeight() const { return m_maxListHeight; }
  // The face the state shows (0: the system face) and the text colour.
  unsigned CurrentFace() const;
  COLORREF CurrentTextColor() const;
  void OnMouseWheel(int delta);

  static constexpr int kMixerSourceSelector = 2822;

 signals:
  // Posted: a choice from the list or a wheel step.
  void chosen(int notifyId, int index);
  // Sent: the pointer moved to a new point (keyFlags 0xFFFFFFFF while the list is open).
  void hoverPosition(unsigned keyFlags, int ctrlId);

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;
  void hideEvent(QHideEvent* e) override;

  void OnPaint();
  void DrawItem(QPainter& p);
  void OnMouseMove(QPoint pos, unsigned keyFlags);
  void OnLButtonDown();
  void OnChoice(int index);

 private:
  void FitToFace();
  void CloseDropList();
  void PostChosen(int index);

  CHoverTracker m_tracker;
  int m_drawMode = 0;
  unsigned m_normalFace = 0;
  unsigned m_hoverFace = 0;
  unsigned m_disabledFace = 0;
  COLORREF m_normalTextColor = RGB(255, 255, 255);
  COLORREF m_hoverTextColor = RGB(255, 255, 255);
  COLORREF m_highlightTextColor = RGB(255, 0, 0);
  COLORREF m_disabledTextColor = RGB(155, 155, 155);
  QFont m_ownFont;
  QFont* m_normalFont = nullptr;
  QFont* m_hoverFont = nullptr;
  bool m_highlighted = false;
  DropListModel m_model;
  CDropWnd* m_drop = nullptr;
  int m_listWidth = 0;
  int m_maxListHeight = 130;
  int m_notifyId = 0;
  int m_wheelAccum = 0;
};
