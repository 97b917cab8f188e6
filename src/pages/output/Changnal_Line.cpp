/*
 * Builds the overlay column from outputtable::OverlayColumn, one bit button per row, numbered 0
 * upward in row order and checked from g_CurveOverlay. A click flips the button and its
 * g_CurveOverlay entry to the same value. The overlayChanged signal lets the page redraw, but it
 * is left out for the current output.
 */
#include "pages/output/Changnal_Line.h"

#include <QKeyEvent>

#include "controls/widgets/BitButton.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "pages/output/PageBuild.h"

namespace {
// The column's template converts so that it is 46 x 222 pixels.
constexpr dlgunits::BaseUnits kLineUnits{5, 14};
}  // namespace

CChangnal_Line::CChangnal_Line(QWidget* parent) : QWidget(parent) {
  SetDlgCtrlID(this, 967);
  resize(46, 222);
  int output = 0;
  for (const CtrlRow& row : outputtable::OverlayColumn()) {
    auto* b = new CBitButton(this);
    pagebuild::Place(b, row, kLineUnits);
    b->SetBitmaps(row.faces[0], row.faces[1], row.faces[2], row.faces[3], row.faces[4], row.faces[5]);
    // The button's start state comes straight from the shared flag, so the column shows overlays
    // set before it was built.
    b->SetCheck(g_CurveOverlay[output] != 0);
    connect(b, &QAbstractButton::clicked, this, [this, output] { OnToggleClicked(output); });
    m_toggles[output++] = b;
  }
}

CBitButton* CChangnal_Line::Toggle(int output) const {
  return output >= 0 && output < 12 ? m_toggles[output] : nullptr;
}

void CChangnal_Line::OnToggleClicked(int output) {
  CBitButton* b = Toggle(output);
  if (!b) return;
  // The new state is taken from the button before it flips: a checked button gives 0 and an
  // unchecked one gives 1. That value goes both into the flag and onto the button, keeping them in
  // step.
  const int on = b->GetCheck() ? 0 : 1;
  g_CurveOverlay[output] = on;
  b->SetCheck(on != 0);
  // The graph never overlays the output being edited.
  if (output != g_CurOutput) emit overlayChanged(output);
}

void CChangnal_Line::paintEvent(QPaintEvent*) { OnPaint(); }

void CChangnal_Line::OnPaint() { pagebuild::PaintBackground(this, 968); }

void CChangnal_Line::keyPressEvent(QKeyEvent* e) {
  // Enter and Escape never close the column.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
  // Every other key gets the default QWidget handling.
  QWidget::keyPressEvent(e);
}
