/*
 * Paints the main form's background in layers (fill, face pixmap, selector labels, title, then the
 * lock notice) and lets a press on that background drag the top-level window. Presses drag nothing
 * until ArmDrag runs, because the drag area starts as an empty rectangle. A press then either
 * hands the move to the window manager on Wayland, or grabs the mouse until release and moves the
 * window on each move event.
 */
#include "app/FormBackground.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "controls/widgets/FaceSource.h"
#include "logic/FormLanguage.h"
#include "logic/FormLayout.h"
#include "logic/ViewTextIds.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

void FormBackground::ArmDrag() {
  // The form's rectangle at this moment; a later resize is not followed until ArmDrag runs again.
  m_dragArea = m_form.rect();
  m_dragging = false;
}

void FormBackground::Paint(QRect pageArea) {
  QPainter p(&m_form);
  // A fallback colour fills in when g_DialogBrush has no brush set.
  p.fillRect(m_form.rect(), g_DialogBrush.style() == Qt::NoBrush ? QBrush(QColor(227, 228, 238)) : g_DialogBrush);
  const bool chinese = g_Chinese != 0;
  const bool locked = g_OutputLocked != 0;
  p.drawPixmap(0, 0, faces::Bitmap(formlang::Background(chinese, locked)));

  QFont label = g_PageFont14;
  label.setBold(true);
  p.setFont(label);
  p.setPen(QColor(40, 46, 58));
  auto above = [&](int id, int textId) {
    auto it = m_controls.find(id);
    if (QWidget* w = it == m_controls.end() ? nullptr : it->second) {
      // Example: a control at (200, 80) that is 90 px wide gets a label box at (200, 63), 120 px
      // wide and 16 px high, just above it. Ids absent from the control map get no label.
      const QRect r(w->x(), w->y() - 17, std::max(w->width(), 120), 16);
      p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, language::Text(textId));
    }
  };
  above(form::kInputSource, strid::kInputSourceLabel);
  above(form::kMixerSource, strid::kMixerSourceLabel);
  above(form::kSystemFlag, strid::kModeLabel);

  QFont title = g_DialogFont16;
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(20, 60, 140));
  // Centred on the form: the title row's menus and the Mode label end
  // left of it, the link indicator starts right of it.
  p.drawText(QRect(441, 2, 400, 22), Qt::AlignCenter, language::Text(strid::kAppTitle));

  if (locked) {
    const QRect area = pageArea;
    QFont big = g_BoldFont24;
    p.setFont(big);
    p.setPen(QColor(150, 30, 30));
    // The notice is centred in the page area less its bottom 30 px, so it sits a little above the
    // centre; the hint is centred in the area less its top 50 px, below it.
    p.drawText(area.adjusted(0, 0, 0, -30), Qt::AlignCenter, language::Text(strid::kOutputsLocked));
    p.setFont(g_DialogFont16);
    p.setPen(QColor(60, 60, 70));
    p.drawText(area.adjusted(0, 50, 0, 0), Qt::AlignCenter, language::Text(strid::kOutputsLockedHint));
  }
}

void FormBackground::OnLButtonDown(QPoint pos) {
  // Only the view's own background drags: a press on a control reaches the
  // control, never this handler.
  if (!m_dragArea.contains(pos)) return;
  QWidget* top = m_form.window();
  // A window manager that moves windows itself (Wayland) is asked to.
  if (top && top->windowHandle() && QGuiApplication::platformName() == "wayland") {
    top->windowHandle()->startSystemMove();
    return;
  }
  m_dragging = true;
  // Kept in top-level coordinates so that OnMouseMove can hold the pressed point under the cursor.
  m_dragOrigin = m_form.mapTo(top, pos);
  // The grab keeps move and release events coming even after the cursor leaves the form.
  m_form.grabMouse();
}

void FormBackground::OnMouseMove(QPoint globalPos) {
  if (!m_dragging) return;
  // Example: pressed at (50, 10) in the window with the cursor now at global (450, 310), the
  // window moves to (400, 300).
  if (QWidget* top = m_form.window()) top->move(globalPos - m_dragOrigin);
}

void FormBackground::OnLButtonUp() {
  if (!m_dragging) return;
  m_dragging = false;
  m_form.releaseMouse();
}
