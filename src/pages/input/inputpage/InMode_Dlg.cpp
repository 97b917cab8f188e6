/*
 * Builds the input connector panel: one CBtnPng per row of connector::Buttons(), placed by
 * converting template units to pixels, given per-language faces, and shown or hidden by the AUX
 * mode. The page calls ShowModeButtons, MarkCurrentSource and the release methods after it changes
 * g_AuxMode or g_CurSource. A click presses its button at once and passes the button's source to
 * the page through a queued sourceClicked. The panel paints only its picture; the buttons draw
 * themselves.
 */
#include "pages/input/inputpage/InMode_Dlg.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/widgets/BtnPng.h"
#include "controls/widgets/FaceSource.h"
#include "controls/widgets/WinDefs.h"
#include "model/ProcessState.h"
#include "pages/input/inputpage/core/ConnectorButtons.h"
#include "res/PixelRatio.h"

namespace {

// Template 653 (601 x 112 units) converts so that it spans the picture
// (860 x 175 pixels).
QRect TemplateRect(int x, int y, int w, int h) {
  // Scaling rounds to the nearest pixel by adding about half the divisor (300 of 601, 56 of 112).
  // For example, x = 100 units gives (86000 + 300) / 601 = 143 pixels.
  auto px = [](int u) { return (u * 860 + 300) / 601; };
  auto py = [](int u) { return (u * 175 + 56) / 112; };
  return QRect(px(x), py(y), px(w), py(h));
}

}  // namespace

CInMode_Dlg::CInMode_Dlg(QWidget* parent) : QWidget(parent) {
  SetDlgCtrlID(this, kTemplateId);
  setFocusPolicy(Qt::ClickFocus);
  OnInitDialog();
}

CInMode_Dlg::~CInMode_Dlg() = default;

void CInMode_Dlg::OnInitDialog() {
  // When the picture cannot be loaded, the panel takes the picture's nominal 860 x 175 pixels.
  const QImage picture = faces::Png(kPicture);
  // The panel keeps its picture's size whatever the template gives.
  resize(picture.isNull() ? QSize(860, 175) : pixelratio::LogicalSize(picture));
  for (const connector::Button& row : connector::Buttons()) {
    auto* b = new CBtnPng(this);
    SetDlgCtrlID(b, row.id);
    const QRect r = TemplateRect(row.x, row.y, row.w, row.h);
    b->setGeometry(r);
    b->installEventFilter(this);
    // Until a mode is applied, only rows for every mode (-1) and rows for mode 0 are visible;
    // ShowModeButtons later shows or hides rows for the current mode.
    b->setVisible(row.mode == -1 || row.mode == 0);
    const int id = row.id;
    // The id is captured by value, so each button reports its own row even though the loop
    // variable moves on.
    connect(b, &QAbstractButton::clicked, this, [this, id] { OnButtonClicked(id); });
    m_buttons[row.id] = b;
  }
  SkinButtons();
}

void CInMode_Dlg::SkinButtons() {
  for (const connector::Button& row : connector::Buttons()) {
    CBtnPng* b = m_buttons[row.id];
    b->LoadImages(row.en[0], row.en[1], row.en[2]);
    // A button without a Chinese set shows its English pictures in both
    // languages.
    if (row.zh[0])
      b->LoadImages6(row.zh[0], row.zh[1], row.zh[2], row.zhChecked, row.zhChecked, row.zhChecked);
    b->LoadCheckedImages(row.enChecked, row.enChecked, row.enChecked);
  }
}

// Returns nullptr for an id that has no button, so the release and mark methods below skip any id
// the table does not hold.
CBtnPng* CInMode_Dlg::Button(int id) const {
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

void CInMode_Dlg::ShowModeButtons() {
  const int mode = g_AuxMode;
  for (const connector::Button& row : connector::Buttons()) {
    bool decided = false;
    // `decided` tells whether this row depends on the mode at all; rows ShownInMode leaves
    // undecided keep their current visibility.
    const bool shown = connector::ShownInMode(row.id, mode, &decided);
    if (decided) m_buttons[row.id]->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

void CInMode_Dlg::ReleaseAllButtons() {
  // ReleasedButtons chooses the ids for the current AUX mode; ids without a button are skipped.
  for (int id : connector::ReleasedButtons(g_AuxMode))
    if (CBtnPng* b = Button(id)) b->SetCheck(false);
}

void CInMode_Dlg::ReleaseSourceButton() {
  if (CBtnPng* b = Button(connector::SourceButton(g_CurSource, g_AuxMode))) b->SetCheck(false);
}

void CInMode_Dlg::MarkCurrentSource() {
  ReleaseAllButtons();
  if (CBtnPng* b = Button(connector::PressedButton(g_CurSource, g_AuxMode))) b->SetCheck(true);
}

void CInMode_Dlg::InvalidateButtons() {
  // Only this fixed set of ids is repainted, and each one only if the panel holds a button for it.
  for (int id : {2704, 2706, 2707, 2708, 2710, 2711, 2713, 2705, 2715})
    if (CBtnPng* b = Button(id)) b->update();
}

void CInMode_Dlg::ShowPhoneButton(int nCmdShow) { Button(connector::kPhone)->ShowWindow(nCmdShow); }

void CInMode_Dlg::ShowSpdifButton(int nCmdShow) { Button(connector::kSpdif)->ShowWindow(nCmdShow); }

void CInMode_Dlg::OnButtonClicked(int id) {
  const connector::Button* row = connector::Find(id);
  if (!row) return;
  // When the clicked button's source is already current, the pressed states are left as they are,
  // but the source is still reported.
  if (g_CurSource != row->source) {
    // Every button of the mode lets go, also the wide one a source the
    // mode does not offer was shown on.
    ReleaseAllButtons();
    m_buttons[id]->SetCheck(true);
  }
  const int source = row->source;
  // Queued, so the page handles the source after this click handler has returned; the page then
  // changes the source and marks the buttons again.
  QMetaObject::invokeMethod(this, [this, source] { emit sourceClicked(source); }, Qt::QueuedConnection);
}

bool CInMode_Dlg::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Return, Enter, Escape and Tab pressed on a button take the focus to the panel. The event is
    // not consumed; it still goes on to the base filter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab)
      setFocus(Qt::OtherFocusReason);
  }
  return QWidget::eventFilter(watched, e);
}

void CInMode_Dlg::paintEvent(QPaintEvent*) { OnPaint(); }

void CInMode_Dlg::OnPaint() {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.drawImage(QPoint(0, 0), faces::Png(kPicture));
}
