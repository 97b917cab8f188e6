// Push or check button painted from skin faces, one per state, with an
// optional caption over the face. The button keeps its own check state; the
// click itself comes from QAbstractButton::clicked. Partner buttons light up
// together while the pointer is over any of them. Faces of a Chinese/English
// pair and a caption from the string tables follow a language switch.
#pragma once

#include <QAbstractButton>
#include <QPoint>

#include "controls/widgets/HoverTracker.h"
#include "controls/widgets/PartnerPair.h"
#include "controls/widgets/TableText.h"
#include "controls/widgets/WinDefs.h"

class QPainter;

class CBitButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CBitButton(QWidget* parent = nullptr);
  ~CBitButton() override;

  // Fixes the draw mode and caption alignment from the template's button style.
  void PreSubclassWindow(unsigned style);

  void SetBitmaps(unsigned normal, unsigned hover, unsigned down, unsigned checkedNormal = 0,
                  unsigned checkedHover = 0, unsigned checkedDown = 0);
  void SetCheckedBitmaps(unsigned id);
  void SetDisabledBitmaps(unsigned unchecked, unsigned checked);
  void SetAltBitmaps(unsigned unchecked, unsigned checked);
  void SetAltLook(bool on);

  void SetTextColors(COLORREF normal, COLORREF hover, COLORREF down, COLORREF checkedNormal,
                     COLORREF checkedHover, COLORREF checkedDown);
  void SetDisabledTextColor(COLORREF c) { m_disabledTextColor = c; }
  // The caption font while disabled (kept under its historical name too).
  void SetDisabledBkColor(QFont* font) { m_disabledFont = font; }
  void SetDisabledFont(QFont* font) { m_disabledFont = font; }
  void SetDisabledTextFormat(unsigned flags) { m_disabledTextFormat = flags; }
  void SetDisabledTextIndent(int pixels) { m_disabledTextIndent = pixels; }
  void SetFonts(QFont* normal, QFont* hover, QFont* down, QFont* checkedNormal = nullptr,
                QFont* checkedHover = nullptr, QFont* checkedDown = nullptr);
  void SetTextOffset(bool on, int pixels);
  // The caption, a string-table text shown in the current language.
  void SetTextId(int id);

  void SetCheck(bool checked);
  bool GetCheck() const { return m_checked; }
  void SetHover(bool hover);
  bool GetHover() const { return m_tracker.Hover(); }
  bool IsPressed() const { return m_pressed; }
  void EnableHoverNotify(bool on) { m_tracker.EnableNotify(on); }
  void SetPartners(CBitButton* first, CBitButton* second);
  void SetTag(int tag) { m_tag = tag; }
  int GetTag() const { return m_tag; }

  // Shows or hides the button; hiding forgets the partners and any hover or
  // pressed look, so the button comes back plain.
  virtual void ShowWindow(int nCmdShow);

  // The face id the current state shows (0: the system button face).
  unsigned CurrentFace() const;
  int DrawMode() const { return m_drawMode; }

  static constexpr int kLinkButtonId = 2830;
  static constexpr int kLinkClickTimer = 501;

 signals:
  // The pointer moved to a new position over the button (hover notify on).
  void hoverPosition(unsigned keyFlags, int ctrlId);
  // Link button only: 513 single click, 515 double click, 516 right press.
  void linkClick(int code);

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  void OnPaint();
  void DrawItem(QPainter& p);
  void OnMouseMove(QPoint pos, unsigned keyFlags);
  void OnMouseLeave();
  void OnLButtonDown();
  void OnLButtonUp();
  void OnSetCursor();
  void OnTimer(int id);
  // Shows the caption and the faces in the language just chosen.
  void OnLanguageChanged();

 private:
  struct StateSet {
    unsigned normal = 0, hover = 0, down = 0, alt = 0;
    COLORREF textNormal = 0, textHover = 0, textDown = 0;
    QFont* fontNormal = nullptr;
    QFont* fontHover = nullptr;
    QFont* fontDown = nullptr;
  };
  void PostLinkClick(int code);
  void FitToFace();
  // One line of caption in `room` ('&' a mnemonic mark unless DT_NOPREFIX),
  // placed as `flags` (DT_LEFT, DT_CENTER, DT_RIGHT) say and centred
  // upright; on a face, kept inside its border.
  void DrawCaption(QPainter& p, const QString& raw, const QRect& room, unsigned flags) const;
  // Size of the current face; invalid when there is none or the class does not draw.
  QSize FaceSize() const;
  bool LinkButton() const { return GetDlgCtrlID(this) == kLinkButtonId; }

  int m_drawMode = 0;
  StateSet m_unchecked;
  StateSet m_checkedSet;
  bool m_checked = false;
  QFont* m_disabledFont = nullptr;
  unsigned m_disabledChecked = 0;
  unsigned m_disabledUnchecked = 0;
  COLORREF m_disabledTextColor = 0;
  unsigned m_disabledTextFormat = DT_CENTER;
  CHoverTracker m_tracker{this};
  CTableText m_caption;
  bool m_altLook = false;
  bool m_pressed = false;
  int m_textAlign = 1;
  bool m_textOffsetOn = false;
  int m_textOffset = 4;
  int m_disabledTextIndent = 0;
  int m_tag = -1;
  // Guarded: a partner destroyed first must not be lit by a later hover.
  CPartnerPair<CBitButton> m_partners;
  int m_clickTimer = 0;  // Qt id of the link button's single-click timer
};
