/*
 * Keeps one raw value with its limits and type in m_state, and renders it as text through the
 * valuetypes functions and the shared field texts. Typed text only sets m_bModified; it is parsed
 * on GetPos, CommitDelay or a focus loss. Focus in lights the field, any linked slider and, when
 * the field is read-only, the child CSpinBtn; focus out commits and undoes that. Colours are
 * rechecked on each paint, so mixer level fields follow the current output.
 */
#include "controls/fields/NumEdit.h"

#include <QDebug>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPalette>

#include "controls/fields/FieldCharFilter.h"
#include "controls/fields/FieldTexts.h"
#include "controls/fields/MixColumnParent.h"
#include "controls/fields/NumSpin.h"
#include "controls/fields/SpinBtn.h"
#include "controls/widgets/BitmapSlider.h"
#include "model/ProcessState.h"

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

}  // namespace

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {
  // The field takes the focus itself on a press, after telling its page.
  setFocusPolicy(Qt::TabFocus);
  setFrame(false);
  setAutoFillBackground(false);
  // textChanged fires for typed and programmatic changes alike, so the baseline always matches the
  // shown text.
  m_filter = new FieldCharFilter(FieldCharFilter::Mode::PrintableAscii, this);
  setValidator(m_filter);
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { m_filter->SetBaseline(t); });
  // textEdited fires only for user typing, so text set by Refresh never marks the field modified.
  connect(this, &QLineEdit::textEdited, this, [this] { OnUpdate(); });
  ApplyColours();
}

CNumEdit::~CNumEdit() { RetireBuddy(); }

void CNumEdit::CreateSpin(int id) {
  if (m_bSpinCreated) return;
  m_SpinBtn = new CSpinBtn(this);
  SetDlgCtrlID(m_SpinBtn, id);
  // The button inherits the field's font, now and after any later change.
  m_SpinBtn->setGeometry(rect());
  m_SpinBtn->hide();
  m_bSpinCreated = 1;
  m_SpinBtn->setText(text());
}

void CNumEdit::LinkSpin(int id, CNumSpin* spin) {
  if (m_bSpinCreated) m_SpinBtn->Link(id, spin);
}

void CNumEdit::SetPos(int v) {
  if (v > m_state.max || v < m_state.min) return;
  m_state.pos = v;
  Refresh();
}

void CNumEdit::LoadPos(int v) {
  if (v > m_state.max || v < m_state.min) {
    // With limits 0..100, 150 is shown as 100 and -5 as 0.
    const int clamped = v > m_state.max ? m_state.max : m_state.min;
    qWarning().noquote() << QStringLiteral("numeric field %1: loaded value %2 outside %3..%4, shown as %5")
                                .arg(GetDlgCtrlID(this))
                                .arg(v)
                                .arg(m_state.min)
                                .arg(m_state.max)
                                .arg(clamped);
    v = clamped;
  }
  m_state.pos = v;
  Refresh();
}

int CNumEdit::GetPos() {
  // Clearing the flag keeps later calls from parsing the same text again.
  if (m_bModified) {
    valuetypes::CommitSilently(m_state, Utf8(text()), fieldtexts::All());
    m_bModified = 0;
  }
  return m_state.pos;
}

void CNumEdit::SetRange(int min, int max) {
  m_state.min = min;
  m_state.max = max;
  // The text keeps showing the old value until the next Refresh.
  m_state.pos = min;
}

void CNumEdit::SetValueType(int type, const QString& unit) {
  m_state.type = type;
  m_state.unit = Utf8(unit);
  Refresh();
}

void CNumEdit::SetTemperature(int code) {
  m_state.temperature = code;
  Refresh();
}

void CNumEdit::StepBy(int delta) {
  // The sum is widened to avoid overflow, and the upper limit is never below min, so std::clamp
  // gets a valid range: pos 95, delta 10, limits 0..100 gives 100.
  const long long v = static_cast<long long>(m_state.pos) + delta;
  m_state.pos = static_cast<int>(std::clamp<long long>(v, m_state.min, std::max(m_state.min, m_state.max)));
  Refresh();
  SendCommand();
}

int CNumEdit::CommitDelay() {
  const int t = m_state.type;
  if (t == 0 || t == 1 || t == 2 || t == 19) {
    if (valuetypes::CommitOnFocusLoss(m_state, Utf8(text()), m_bModified != 0, fieldtexts::All())) {
      Refresh();
      SendCommand();
    }
  }
  return m_state.pos;
}

void CNumEdit::SetActiveLook(bool on) {
  if (m_bHighlight == static_cast<int>(on)) return;
  m_bHighlight = on ? 1 : 0;
  ApplyColours();
  InvalidateParentArea(this);
}

void CNumEdit::RefreshOffText() {
  if (auto t = valuetypes::RefreshOffText(m_state, Utf8(text()), fieldtexts::All(), g_Chinese != 0))
    SetWindowText(QString::fromStdString(*t));
  if (m_bSpinCreated) m_SpinBtn->setText(text());
}

void CNumEdit::SetLinkedSlider(CBitmapSlider* slider) { m_pLinkedSlider = slider; }

int CNumEdit::Refresh() {
  if (auto t = valuetypes::Display(m_state, fieldtexts::All(), g_Chinese != 0))
    SetWindowText(QString::fromStdString(*t));
  if (m_bSpinCreated) m_SpinBtn->setText(text());
  InvalidateParentArea(this);
  return 1;
}

int CNumEdit::ShowWindow(int nCmdShow) {
  // shown is the actual visibility and m_bVisible the one last asked for; the four handled cases
  // return the actual one from before the call.
  const bool shown = !isHidden();
  if (m_bVisible && nCmdShow == SW_HIDE) {
    m_bVisible = 0;
    hide();
    return shown;
  }
  if (!m_bVisible && nCmdShow == SW_SHOW) {
    m_bVisible = 1;
    show();
    return shown;
  }
  // Reapplies the asked-for visibility when the widget was shown or hidden by other means.
  if (m_bVisible && !shown && nCmdShow == SW_SHOW) {
    show();
    return shown;
  }
  if (!m_bVisible && shown && nCmdShow == SW_HIDE) {
    hide();
    return shown;
  }
  return m_bVisible;
}

void CNumEdit::EnableWindow(int enable) { setEnabled(enable != 0); }

void CNumEdit::SetReadOnly(int readOnly) {
  InvalidateParentArea(this);
  // The stepping button is visible exactly while the field is read-only.
  if (m_bSpinCreated) m_SpinBtn->setVisible(readOnly != 0);
  setReadOnly(readOnly != 0);
}

bool CNumEdit::IsMixLevelField() const {
  // The level fields of the mixing matrix, by control id; a new level field gets the grey rule
  // only once its id is listed.
  switch (GetDlgCtrlID(this)) {
    case 2818: case 2820: case 2822: case 2824: case 2826: case 2828: case 2830: case 2832:
    case 2834: case 2836: case 2860: case 2864: case 2868: case 2872: case 2876: case 2880:
      return true;
    default:
      return false;
  }
}

CNumEdit::Colours CNumEdit::CtlColor() const {
  if (m_bHighlight) return {RGB(0, 0, 0), kEditColour, false};
  COLORREF text = RGB(255, 255, 255);
  if (IsMixLevelField()) {
    const auto* column = dynamic_cast<const MixColumnParent*>(parentWidget());
    // A parent that is not a MixColumnParent leaves the text white.
    if (column && column->MixColumnOutput() != g_CurOutput) text = RGB(128, 128, 128);
  }
  return {text, 0, true};
}

void CNumEdit::ApplyColours() {
  const Colours c = CtlColor();
  // Called on every paint, so an unchanged set returns before touching the palette.
  if (m_coloursApplied && c.text == m_applied.text && c.back == m_applied.back && c.transparent == m_applied.transparent)
    return;
  m_applied = c;
  m_coloursApplied = true;
  QPalette pal = palette();
  const QColor back = c.transparent ? QColor(Qt::transparent) : ToQColor(c.back);
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(g, QPalette::Base, back);
    pal.setColor(g, QPalette::Window, back);
    pal.setColor(g, QPalette::Text, ToQColor(c.text));
  }
  setPalette(pal);
}

void CNumEdit::SendCommand() {
  if (parentWidget()) emit command(GetDlgCtrlID(this));
}

void CNumEdit::SetWindowText(const QString& t) {
  // Text set by the program may hold characters the user could not type.
  m_filter->SetBaseline(t);
  setText(t);
}

void CNumEdit::PressFromChild() {
  SendCommand();
  // Taking the focus runs OnSetfocus, which can activate the pressed button.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
}

void CNumEdit::OnUpdate() { m_bModified = 1; }

void CNumEdit::OnSetfocus() {
  m_bHighlight = 1;
  ApplyColours();
  InvalidateParentArea(this);
  if (m_pLinkedSlider) m_pLinkedSlider->SetActiveLook(true);
  // A read-only field activates its button; an editable one selects all, so typing replaces the
  // value.
  if (isReadOnly()) {
    if (m_bSpinCreated) m_SpinBtn->SetActive(1);
  } else {
    selectAll();
  }
}

void CNumEdit::OnKillFocus(Qt::FocusReason reason) {
  // The field's own context menu takes the focus for a moment: no commit.
  if (reason == Qt::PopupFocusReason) return;
  // The text is parsed only if it was typed; when the commit returns true, the text is redrawn and
  // the page is told.
  if (valuetypes::CommitOnFocusLoss(m_state, Utf8(text()), m_bModified != 0, fieldtexts::All())) {
    Refresh();
    SendCommand();
  }
  if (m_bSpinCreated) m_SpinBtn->SetActive(0);
  m_bHighlight = 0;
  ApplyColours();
  InvalidateParentArea(this);
  if (m_pLinkedSlider) m_pLinkedSlider->SetActiveLook(false);
}

void CNumEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // Focus coming back from the field's own popup while the field is still lit keeps the selection
  // and look, matching the skipped commit on the way out.
  if (e->reason() == Qt::PopupFocusReason && m_bHighlight) return;
  OnSetfocus();
}

void CNumEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  OnKillFocus(e->reason());
}

void CNumEdit::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QLineEdit::mousePressEvent(e);
    return;
  }
  // The page hears of every click, before the focus moves.
  SendCommand();
  if (!hasFocus()) {
    // The first press only takes the focus and is swallowed, so placing the caret does not undo
    // OnSetfocus's select-all.
    setFocus(Qt::MouseFocusReason);
    return;
  }
  QLineEdit::mousePressEvent(e);
}

void CNumEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  QLineEdit::mouseDoubleClickEvent(e);
  if (e->button() == Qt::LeftButton && !isReadOnly())
    QMetaObject::invokeMethod(this, [this] { if (hasFocus()) selectAll(); }, Qt::QueuedConnection);
}

void CNumEdit::paintEvent(QPaintEvent* e) { OnPaint(e); }

void CNumEdit::OnPaint(QPaintEvent* e) {
  // The grey rule of a mixer column depends on the current output, which
  // may have changed since the last paint.
  ApplyColours();
  QLineEdit::paintEvent(e);
}

void CNumEdit::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  // The button keeps the size it got in CreateSpin.
  if (m_bSpinCreated) m_SpinBtn->move(0, 0);
}
