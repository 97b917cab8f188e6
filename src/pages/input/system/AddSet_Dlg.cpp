/*
 * Builds the preset panel's bitmap buttons over its stretched template and forwards each click to
 * CPresetPanelLogic, then redraws checks or screens from the logic's state. ApplySkin sets the
 * faces of the current language. ShowScreen chooses which buttons show for the mode screen or the
 * start screen, and ShowChecks mirrors the checked preset and link. Pressing anywhere on the
 * surface starts a system move; Enter and Esc only take the focus.
 */
#include "pages/input/system/AddSet_Dlg.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "controls/widgets/BitButton.h"
#include "link/WindowMessages.h"
#include "model/ProcessState.h"
#include "pages/input/system/ScaledUnits.h"
#include "res/SkinPainter.h"

namespace {

// Template 874 is 187 x 316 units, stretched over the 325 x 620 picture.
QRect AddSetPx(int x, int y, int w, int h) { return scaledunits::ToPixels(x, y, w, h, 325.0 / 187.0, 620.0 / 316.0); }

// Where a preset button sits, in template units, and its faces per language: grey for its normal
// state and colour for its other five. The last two presets use the same ids in both languages.
struct PresetFaces {
  int x, y;
  unsigned enGrey, enColour, zhGrey, zhColour;
};
constexpr PresetFaces kPresetFaces[CPresetPanelLogic::kPresets] = {
    {22, 62, 916, 920, 896, 906},  {96, 62, 917, 921, 897, 907},  {22, 104, 918, 922, 898, 908},
    {96, 104, 919, 923, 899, 909}, {22, 160, 900, 910, 900, 910}, {96, 160, 901, 911, 901, 911},
};

}  // namespace

CAddSet_Dlg::CAddSet_Dlg(IPresetPanelOwner& owner, IPrompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint),
      m_logic(owner, prompts) {
  // Buttons never take the focus, so keys go to the dialog itself.
  auto make = [this](QRect r) {
    auto* b = new CBitButton(this);
    b->setGeometry(r);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  for (int i = 0; i < CPresetPanelLogic::kPresets; ++i) {
    m_presets[i] = make(AddSetPx(kPresetFaces[i].x, kPresetFaces[i].y, 37, 15));
    // Button index i recalls device preset i + 1: presets are numbered 1..6.
    connect(m_presets[i], &QAbstractButton::clicked, this, [this, i] { RecallPreset(i + 1); });
  }
  m_mode = make(AddSetPx(36, 248, 37, 15));
  m_return = make(AddSetPx(55, 286, 37, 15));
  m_advanced = make(AddSetPx(36, 224, 37, 15));
  m_minimize = make(AddSetPx(139, 12, 8, 10));
  m_language = make(AddSetPx(59, 295, 37, 15));
  // Below the panel's title, which runs from its top-left corner.
  m_link = make(AddSetPx(11, 12, 20, 15));
  m_close = make(AddSetPx(150, 9, 11, 11));
  connect(m_mode, &QAbstractButton::clicked, this, [this] { OnModeSelection(); });
  connect(m_return, &QAbstractButton::clicked, this, [this] { OnReturn(); });
  connect(m_advanced, &QAbstractButton::clicked, this, [this] { OnAdvanced(); });
  connect(m_minimize, &QAbstractButton::clicked, this, [this] { OnMinimize(); });
  connect(m_language, &QAbstractButton::clicked, this, [this] { OnLanguage(); });
  connect(m_link, &QAbstractButton::clicked, this, [this] { OnLinkButton(); });
  connect(m_close, &QAbstractButton::clicked, this, [this] { OnCloseButton(); });
  // Runs after every button exists, since ApplySkin and ShowScreen use them all.
  OnInitDialog();
}

void CAddSet_Dlg::OnInitDialog() {
  setFixedSize(kWidth, kHeight);
  ApplySkin();
  setWindowTitle(QStringLiteral("Quorvantelmix"));
  ShowScreen();
}

void CAddSet_Dlg::ApplySkin() {
  const bool zh = g_Chinese != 0;
  if (zh)
    m_link->SetBitmaps(884, 885, 885, 886, 887, 887);
  else
    m_link->SetBitmaps(890, 891, 891, 892, 893, 893);
  m_minimize->SetBitmaps(934, 935, 935);
  m_close->SetBitmaps(936, 937, 937);
  for (int i = 0; i < CPresetPanelLogic::kPresets; ++i) {
    const PresetFaces& f = kPresetFaces[i];
    const unsigned grey = zh ? f.zhGrey : f.enGrey, colour = zh ? f.zhColour : f.enColour;
    m_presets[i]->SetBitmaps(grey, colour, colour, colour, colour, colour);
  }
  if (zh) {
    m_advanced->SetBitmaps(924, 925, 926);
    m_mode->SetBitmaps(930, 931, 931);
    m_return->SetBitmaps(888, 889, 889);
  } else {
    m_advanced->SetBitmaps(927, 928, 929);
    m_mode->SetBitmaps(932, 933, 933);
    m_return->SetBitmaps(894, 895, 895);
  }
  m_language->SetBitmaps(878, 879, 880, 881, 882, 883);
  // The four plain buttons start unchecked; the preset and link checks come from the logic through
  // ShowChecks.
  for (CBitButton* b : {m_advanced, m_mode, m_minimize, m_close}) b->SetCheck(false);
  ShowChecks();
}

void CAddSet_Dlg::ShowScreen() {
  // Screen 1 is the mode screen, where the presets and return show; any other value shows the
  // start screen's buttons.
  const bool modes = m_logic.Screen() == 1;
  for (CBitButton* b : m_presets) b->setVisible(modes);
  m_return->setVisible(modes);
  m_advanced->setVisible(!modes);
  m_mode->setVisible(!modes);
  m_language->setVisible(!modes);
  m_language->SetCheck(g_Chinese != 0);
  update();
}

void CAddSet_Dlg::ShowChecks() {
  // Only the button of CheckedPreset() is checked; a value outside 1..6 checks none.
  for (int i = 0; i < CPresetPanelLogic::kPresets; ++i) m_presets[i]->SetCheck(m_logic.CheckedPreset() == i + 1);
  m_link->SetCheck(m_logic.LinkChecked());
}

void CAddSet_Dlg::OnLinkNotice(int message, int wParam) {
  // Any other message changes nothing in the logic, yet the checks are still redrawn.
  if (message == UM_IMAGE_RECEIVED)
    m_logic.OnPresetReceived(wParam);
  else if (message == UM_TRANSFER_ERROR)
    m_logic.OnLinkError();
  ShowChecks();
}

void CAddSet_Dlg::OnLinkButton() {
  m_logic.OnLinkButton();
  ShowChecks();
}

void CAddSet_Dlg::OnMinimize() { showMinimized(); }

void CAddSet_Dlg::OnCloseButton() {
  // Any other answer leaves the panel open.
  if (m_logic.OnClose() == CPresetPanelLogic::End::Cancel) reject();
}

void CAddSet_Dlg::RecallPreset(int preset) {
  m_logic.RecallPreset(preset);
  ShowChecks();
}

void CAddSet_Dlg::OnAdvanced() {
  // Only an Ok answer ends the panel with accept; otherwise it stays open.
  if (m_logic.OnAdvanced() == CPresetPanelLogic::End::Ok) accept();
}

void CAddSet_Dlg::OnModeSelection() {
  m_logic.ShowModes();
  ShowScreen();
}

void CAddSet_Dlg::OnReturn() {
  m_logic.ShowStart();
  ShowScreen();
}

void CAddSet_Dlg::OnLanguage() {
  m_logic.OnLanguage();
  // Faces come first, then ShowScreen, which also sets the language button's check to the new
  // language.
  ApplySkin();
  ShowScreen();
}

void CAddSet_Dlg::paintEvent(QPaintEvent*) { OnPaint(); }

void CAddSet_Dlg::OnPaint() {
  QPainter p(this);
  // The back depends on the screen: the mode screen has one picture per language, the start screen
  // one for both.
  const int id = m_logic.Screen() == 1 ? (g_Chinese ? 875 : 876) : 877;
  const QPixmap back = CSkinPainter::Face(SkinRes::Bitmap, id);
  // Without a picture the surface is filled in the plain dialog colour.
  if (back.isNull())
    p.fillRect(rect(), QColor(227, 228, 238));
  else
    p.drawPixmap(0, 0, back);
}

void CAddSet_Dlg::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDown();
  // The base handler still runs after the move starts.
  QDialog::mousePressEvent(e);
}

void CAddSet_Dlg::OnLButtonDown() {
  // A dialog not yet shown has no window handle, and then nothing moves.
  if (QWindow* w = windowHandle()) w->startSystemMove();
}

void CAddSet_Dlg::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      setFocus();
      // Accepted and not passed on, so Esc never rejects the panel and Enter never triggers a
      // default button; taking the focus commits any field that had it.
      e->accept();
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}
