/*
 * Mirrors its own range and position into a CNumEdit buddy, reading the buddy back before each
 * step so every step starts from the value shown. Steps arrive from Up and Down keys caught by an
 * event filter on the buddy, from its painted arrows, and from Step calls. OnDeltapos applies the
 * mode rules and clamps, and ShowStep pushes the value and emits command. While an arrow is held,
 * a repeat timer moves the buddy, and a hold timer or the release tells the page of changes
 * flagged in m_bChanged.
 */
#include "controls/fields/NumSpin.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

#include "controls/fields/FieldPrompt.h"
#include "controls/fields/FieldTexts.h"
#include "controls/fields/NumEdit.h"
#include "controls/widgets/WinDefs.h"
#include "model/Conversions.h"
#include "model/FreqTables.h"
#include "model/ProcessState.h"

CNumSpin::CNumSpin(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // Hidden unless the page shows it, as its template item is.
  hide();
}

CNumSpin::~CNumSpin() {
  if (m_pBuddy) m_pBuddy->removeEventFilter(this);
}

void CNumSpin::SetBuddy(CNumEdit* buddy) {
  if (m_pBuddy) m_pBuddy->removeEventFilter(this);
  m_pBuddy = buddy;
  if (m_pBuddy) m_pBuddy->installEventFilter(this);
}

CNumEdit* CNumSpin::GetBuddy() const { return m_pBuddy; }

void CNumSpin::GetRange32(int& min, int& max) const {
  min = m_nMin;
  max = m_nMax;
}

void CNumSpin::SetRange32(int min, int max) {
  m_nMin = min;
  m_nMax = max;
  if (!m_pBuddy) return;
  m_pBuddy->SetRange(min, max);
  // The mode comes from the buddy's value type only here, so SetValueType must come first; SetMode
  // can override it later.
  m_nMode = m_pBuddy->GetValueType();
}

int CNumSpin::GetPos() {
  if (m_pBuddy) m_nPos = m_pBuddy->GetPos();
  return m_nPos;
}

void CNumSpin::SetPos(int v) {
  if (v > m_nMax || v < m_nMin) {
    const bool zh = g_Chinese != 0;
    // After the box the clamped value is still applied: 120 with limits 0..100 becomes 100.
    fieldprompt::MessageBox(fieldtexts::SetPosError(zh), 0, zh ? -2 : -3);
    v = Clamp(v);
  }
  m_nPos = v;
  if (m_pBuddy) m_pBuddy->SetPos(v);
}

void CNumSpin::LoadPos(int v) {
  if (v > m_nMax || v < m_nMin) {
    const int clamped = Clamp(v);
    qWarning().noquote() << QStringLiteral("spin %1: loaded value %2 outside %3..%4, set to %5")
                                .arg(GetDlgCtrlID(this))
                                .arg(v)
                                .arg(m_nMin)
                                .arg(m_nMax)
                                .arg(clamped);
    v = clamped;
  }
  m_nPos = v;
  if (m_pBuddy) m_pBuddy->LoadPos(v);
}

int CNumSpin::IsModified() const { return m_pBuddy ? m_pBuddy->IsModified() : 0; }

int CNumSpin::GetValueType() const { return m_pBuddy ? m_pBuddy->GetValueType() : 0; }

int CNumSpin::CommitDelay() {
  if (m_pBuddy) m_nPos = m_pBuddy->CommitDelay();
  return m_nPos;
}

int CNumSpin::Clamp(long long v) const {
  if (v > m_nMax) return m_nMax;
  if (v < m_nMin) return m_nMin;
  return static_cast<int>(v);
}

void CNumSpin::Notify() {
  // Clearing the flag stops the hold timer and the release from reporting the same change again.
  m_bChanged = 0;
  if (parentWidget()) emit command(GetDlgCtrlID(this));
}

void CNumSpin::PostDelayStep(int delta) {
  const int id = GetDlgCtrlID(this);
  QMetaObject::invokeMethod(this, [this, id, delta] { emit delayStep(id, delta); }, Qt::QueuedConnection);
}

// Mode 2: one shown centimetre or inch from `from`, by the buddy's unit.
void CNumSpin::StepDelay(int from, int delta) {
  // Callers check the buddy first. Type 0 shows the raw step; types 1 and 2 recompute from the
  // pre-step value to move one shown unit; other types leave the buddy as it is.
  switch (m_pBuddy->GetValueType()) {
    case 0:
      m_pBuddy->SetPos(m_nPos);
      break;
    case 1:
      m_nPos = Clamp(StepDelayCentimetres(from, delta));
      m_pBuddy->SetPos(m_nPos);
      break;
    case 2:
      m_nPos = Clamp(StepDelayInches(from, delta));
      m_pBuddy->SetPos(m_nPos);
      break;
    default:
      break;
  }
}

void CNumSpin::OnDeltapos(int d) {
  if (!m_pBuddy) return;
  // Always from the buddy's value: the page may have set it directly.
  const int a = GetPos();
  long long b = a;
  // Ratio steps are 1 up to 10, then 5: up from 10 gives 11 and from 11 gives 16; down from 10
  // gives 9 and from 12 gives 7; a zero delta keeps the value.
  if (m_nMode == 40) {
    if (d >= 1)
      b = a <= 10 ? a + 1LL : a + 5LL;
    else if (d < 0)
      b = (a >= 1 && a <= 10) ? a - 1LL : a - 5LL;
  } else {
    b = static_cast<long long>(a) + d;
  }
  const int c = Clamp(b);
  // The flag is set only on a real move, so a step stuck at a limit adds nothing for the hold
  // timer or release to report, though a single step still notifies in ShowStep.
  if (c != m_nPos) {
    m_nPos = c;
    m_bChanged = 1;
  }
  const bool grid = m_nMode == 4 || m_nMode == 8 || m_nMode == 9;
  // Held steps skip ShowStep, so nothing is emitted here.
  if (m_bHeld) {
    // The hold timer tells the page.
    if (grid) SnapToFreqGrid();
    m_pBuddy->SetPos(m_nPos);
    return;
  }
  if (grid) SnapToFreqGrid();
  ShowStep(a, d);
}

// Shows the new position in the buddy and tells the page; a delay field
// (mode 2) moves by one shown unit and also posts the step.
void CNumSpin::ShowStep(int from, int delta) {
  if (m_nMode == 2) {
    StepDelay(from, delta);
    Notify();
    PostDelayStep(delta);
    return;
  }
  m_pBuddy->SetPos(m_nPos);
  Notify();
}

void CNumSpin::SnapToFreqGrid() {
  // cur is the buddy's value before this step; if the two are equal, the step was clamped away.
  const int cur = m_pBuddy->GetPos();
  if (m_nPos == cur) return;
  const int last = kFreqGridSize - 1;
  // Moves one grid entry past the one nearest m_nPos, in the step's direction, never below index 1
  // nor past the last entry.
  const int k = FindNearestFreqIndex(m_nPos);
  if (m_nPos > cur)
    m_nPos = static_cast<int>(g_FreqGrid[k >= last ? last : k + 1]);
  else
    m_nPos = static_cast<int>(g_FreqGrid[k <= 1 ? 1 : k - 1]);
  m_nPos = Clamp(m_nPos);
  // The value is clamped first, so SetPos never shows its range box here; SetPos also updates the
  // buddy.
  SetPos(m_nPos);
}

void CNumSpin::Step(int d) {
  if (!m_pBuddy) return;
  const int a = GetPos();
  // Plain unit steps with no ratio or grid rule, though ShowStep still applies delay mode 2.
  const int b = Clamp(static_cast<long long>(a) + d);
  if (b != a) {
    m_nPos = b;
    m_bChanged = 1;
  }
  if (m_bHeld) return;
  ShowStep(a, d);
}

bool CNumSpin::eventFilter(QObject* watched, QEvent* e) {
  // The arrow-keys style: Up and Down in the buddy are single steps. The
  // event type is tested first: while the buddy is being destroyed it still
  // sends events here, and reading the guarded pointer then would treat a
  // half-destroyed widget as a field.
  if (e->type() == QEvent::KeyPress && watched == m_pBuddy) {
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
      OnDeltapos(k->key() == Qt::Key_Up ? 1 : -1);
      // Consumed so the line edit does not handle the key itself.
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void CNumSpin::StartTimer(int id, int ms) {
  StopTimer(id);
  (id == kHoldTimer ? m_holdTimer : m_repeatTimer) = startTimer(ms);
}

void CNumSpin::StopTimer(int id) {
  int& t = id == kHoldTimer ? m_holdTimer : m_repeatTimer;
  if (t) killTimer(t);
  t = 0;
}

void CNumSpin::OnLButtonDown(int arrow) {
  StartTimer(kHoldTimer, m_nHoldPeriod);
  m_bHeld = 1;
  // The arrow steps at once, then repeats while it is held.
  m_arrow = arrow;
  m_repeatStarted = false;
  OnDeltapos(arrow);
  // The first repeat comes after 500 ms, then every 100 ms: held for one second, the arrow steps
  // at 0, 500, 600, 700, 800, 900 and 1000 ms.
  StartTimer(kRepeatTimer, kRepeatDelayMs);
  update();
}

void CNumSpin::OnLButtonUp() {
  m_bHeld = 0;
  StopTimer(kHoldTimer);
  // Tells the page of any change the hold timer has not yet reported.
  if (m_bChanged && parentWidget()) Notify();
  StopTimer(kRepeatTimer);
  m_arrow = 0;
  update();
}

void CNumSpin::OnTimer(int id) {
  if (id == kHoldTimer) {
    if (m_bChanged && parentWidget()) Notify();
  } else if (id == kRepeatTimer) {
    // Ignores ticks once the arrow is released.
    if (!m_bHeld || !m_arrow) return;
    if (!m_repeatStarted) {
      m_repeatStarted = true;
      StartTimer(kRepeatTimer, kRepeatPeriodMs);
    }
    OnDeltapos(m_arrow);
  }
}

void CNumSpin::timerEvent(QTimerEvent* e) {
  if (e->timerId() == m_holdTimer)
    OnTimer(kHoldTimer);
  else if (e->timerId() == m_repeatTimer)
    OnTimer(kRepeatTimer);
  else
    QWidget::timerEvent(e);
}

void CNumSpin::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  // The upper half steps up, the lower half down.
  OnLButtonDown(e->position().y() < height() / 2.0 ? 1 : -1);
}

void CNumSpin::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  OnLButtonUp();
}

void CNumSpin::paintEvent(QPaintEvent*) { OnPaint(); }

void CNumSpin::OnPaint() {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const int h2 = height() / 2;
  const QRect halves[2] = {QRect(0, 0, width(), h2), QRect(0, h2, width(), height() - h2)};
  const QColor face = palette().color(QPalette::Button);
  for (int i = 0; i < 2; ++i) {
    const QRect r = halves[i];
    const bool down = m_arrow == (i == 0 ? 1 : -1);
    p.fillRect(r, down ? face.darker(125) : face);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // A small filled triangle, pointing up on the upper half.
    const double cx = r.center().x() + 0.5, cy = r.center().y() + 0.5;
    // The half-width is a third of the half's smaller side, and at least 2.
    const double w = std::max(2.0, std::min(r.width(), r.height()) / 3.0);
    QPainterPath tri;
    const double dir = i == 0 ? -1 : 1;
    tri.moveTo(cx - w, cy - dir * w / 2);
    tri.lineTo(cx + w, cy - dir * w / 2);
    tri.lineTo(cx, cy + dir * w / 2);
    tri.closeSubpath();
    p.fillPath(tri, isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Mid));
  }
}
