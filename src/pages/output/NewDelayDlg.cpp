/*
 * Builds the delay dialog: a clear button and one CDelayRoute strip per output, in two rows of
 * six, each strip wired to DelayPageLogic and sending its field keys back here. The logic calls
 * back through ShowDelay, SetSelected and ShowGroup, which pass each call to that output's strip
 * and drop any index Strip rejects. OnInitDialog sets the caption and the clear button's faces for
 * the current language and refreshes every strip. It runs once in the constructor and again on
 * each exec, so a reopened dialog shows the model as it stands then.
 */
#include "pages/output/NewDelayDlg.h"

#include <QKeyEvent>
#include <QPaintEvent>

#include "controls/fields/NumEdit.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/WinDefs.h"
#include "model/ProcessState.h"
#include "pages/output/DelayRoute.h"
#include "pages/output/PageBuild.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

// The prompt text is fetched by the lambda each time the logic asks, so it follows the language
// current at that moment.
CNewDelayDlg::CNewDelayDlg(IPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_logic(prompts, *this, [] { return language::Text(strid::kDelayAskClear).toStdString(); }),
      m_keyRing([this](int place) -> QWidget* { return PlaceField(place); }, DelayPageLogic::FocusOrder()) {
  // Every strip's fields are always shown; the text is selected for typing over.
  m_keyRing.SetReachable([this](int place) { return PlaceField(place) != nullptr; });
  m_keyRing.SetAfterMove([this](int place, int, bool) { PlaceField(place)->selectAll(); });
  setFixedSize(kWidth, kHeight);
  setFont(g_FontDialog16);
  setFocusPolicy(Qt::ClickFocus);
  m_btnClear = new CBitButton(this);
  SetDlgCtrlID(m_btnClear, kIdClear);
  m_btnClear->setGeometry(430, 34, 100, 28);
  m_btnClear->setFocusPolicy(Qt::NoFocus);
  connect(m_btnClear, &QAbstractButton::clicked, this, [this] { OnClearLinks(); });
  for (int i = 0; i < delaypage::kOutputs; ++i) {
    auto* s = new CDelayRoute(i, m_logic, this);
    // Outputs 0 to 5 fill the top row at y 90 and 6 to 11 the bottom row at y 300, with columns
    // 149 pixels apart: output 8 gives c = 2 and x = 50 + 298 = 348.
    const int c = i < 6 ? i : i - 6;
    s->move(50 + 149 * c, i < 6 ? 90 : 300);
    // Three label faces per output, stepping by 3: output 0 takes 818, 817, 819 and output 1 takes
    // 821, 820, 822.
    s->SetLabelBitmaps(818 + 3 * i, 817 + 3 * i, 819 + 3 * i);
    s->Init();
    // At once, not queued: the next key of a burst finds the focus where
    // this one put it.
    connect(s, &CDelayRoute::navigate, this, [this, s](int index, int fieldId, int key) {
      // The strip's own field widget goes along, so the ring can tell which widget the key
      // actually reached.
      OnFieldNavigate(index, fieldId, key, s->Field(fieldId));
    });
    m_strips[i] = s;
  }
  // First fill from the model; exec repeats it on every opening.
  OnInitDialog();
}

CNewDelayDlg::~CNewDelayDlg() = default;

void CNewDelayDlg::OnInitDialog() {
  setWindowTitle(language::Text(strid::kDelayCaption));
  if (g_Chinese) m_btnClear->SetBitmaps(1231, 1232, 1232);
  else m_btnClear->SetBitmaps(1250, 1251, 1251);
  m_logic.RefreshAll();
}

int CNewDelayDlg::exec() {
  // Re-read texts, faces and every strip, because the model may have changed while the dialog was
  // closed.
  OnInitDialog();
  return QDialog::exec();
}

void CNewDelayDlg::done(int r) {
  // A value typed without Enter counts, as a focus loss would make it.
  for (CDelayRoute* s : m_strips) s->CommitTypedText();
  QDialog::done(r);
}

void CNewDelayDlg::OnClearLinks() { m_logic.ClearLinks(); }

void CNewDelayDlg::ShowDelay(int output, int code, bool slider) {
  if (CDelayRoute* s = Strip(output)) s->ShowDelay(code, slider);
}

void CNewDelayDlg::SetSelected(int output, bool on) {
  if (CDelayRoute* s = Strip(output)) s->SetSelected(on);
}

void CNewDelayDlg::ShowGroup(int output, int group) {
  if (CDelayRoute* s = Strip(output)) s->ShowGroup(group);
}

void CNewDelayDlg::OnFieldNavigate(int index, int fieldId, int key, const QWidget* field) {
  // Only 37 (back) and 39 (on) move the focus; any other key is ignored.
  if (key != 37 && key != 39) return;
  // PlaceOf turns the strip index and field id into the ring place the step starts from.
  m_keyRing.Step(key == 39 ? KeyRing::Way::kOn : KeyRing::Way::kBack, DelayPageLogic::PlaceOf(index, fieldId),
                 field);
}

CNumEdit* CNewDelayDlg::PlaceField(int place) const {
  // A place splits back into output and field; an output Strip rejects gives a null field, which
  // the ring treats as unreachable.
  CDelayRoute* s = Strip(DelayPageLogic::OutputOfPlace(place));
  return s ? s->Field(DelayPageLogic::FieldOfPlace(place)) : nullptr;
}

void CNewDelayDlg::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
      // These keys are not passed to QDialog, so Enter never accepts and Escape never rejects;
      // taking the focus makes the field lose it and commit.
      setFocus(Qt::OtherFocusReason);
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

void CNewDelayDlg::mousePressEvent(QMouseEvent* e) {
  // A click on the bare dialog takes the focus off any field, which commits its typed text.
  setFocus(Qt::MouseFocusReason);
  QDialog::mousePressEvent(e);
}

void CNewDelayDlg::paintEvent(QPaintEvent* e) { OnPaint(e->region()); }

// Only the damaged region of background bitmap 1230 is repainted.
void CNewDelayDlg::OnPaint(const QRegion& region) { pagebuild::PaintBackground(this, 1230, region); }
