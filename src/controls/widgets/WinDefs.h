// Small vocabulary shared by the skinned widgets: colour values as the pages
// pass them (0x00BBGGRR), text-drawing and style flags, show commands, mouse
// key flags and the control id every dialog item carries.
#pragma once

#include <QColor>
#include <QVariant>
#include <QWidget>
#include <cstdint>

using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline QColor ToQColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Text-drawing flags.
constexpr unsigned DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                   DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100,
                   DT_NOPREFIX = 0x800, DT_PATH_ELLIPSIS = 0x4000, DT_END_ELLIPSIS = 0x8000,
                   DT_WORD_ELLIPSIS = 0x40000;

// Static-control styles.
constexpr unsigned SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_NOPREFIX = 0x80,
                   SS_NOTIFY = 0x100, SS_CENTERIMAGE = 0x200, SS_ENDELLIPSIS = 0x4000,
                   SS_PATHELLIPSIS = 0x8000, SS_WORDELLIPSIS = 0xC000;

// Button styles.
constexpr unsigned BS_PUSHBUTTON = 0x0, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3,
                   BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9, BS_OWNERDRAW = 0xB,
                   BS_LEFT = 0x100, BS_RIGHT = 0x200, BS_CENTER = 0x300, BS_FLAT = 0x8000;

// Show commands.
constexpr int SW_HIDE = 0, SW_SHOW = 5;

// Mouse key flags of a mouse message's wParam.
constexpr unsigned MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8,
                   MK_MBUTTON = 0x10;

inline unsigned MouseKeyFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  unsigned f = 0;
  if (b & Qt::LeftButton) f |= MK_LBUTTON;
  if (b & Qt::RightButton) f |= MK_RBUTTON;
  if (b & Qt::MiddleButton) f |= MK_MBUTTON;
  if (m & Qt::ShiftModifier) f |= MK_SHIFT;
  if (m & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// The dialog-item id of a control; 0 when it has none.
inline int GetDlgCtrlID(const QWidget* w) { return w ? w->property("ctrlId").toInt() : 0; }
inline void SetDlgCtrlID(QWidget* w, int id) { w->setProperty("ctrlId", id); }

// Repaints the parent under a child's rectangle, so a transparent child is
// drawn again over fresh background.
inline void InvalidateParentArea(QWidget* w) {
  if (w && w->parentWidget()) w->parentWidget()->update(w->geometry());
  if (w) w->update();
}
