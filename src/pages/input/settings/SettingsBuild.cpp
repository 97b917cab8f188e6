/*
 * Builds the pieces the settings dialogs share. Place turns template units into pixels through
 * settingslayout::ToPixels and sets id, geometry and visibility in one step. The threshold setup
 * configures a spin and its buddy field, then loads byte 5.3 through the load rule of
 * CSettingsEdits, as the switch does. InstallKeyRule puts one KeyRule, owned by the dialog, on the
 * dialog and on each child the dialog has at that moment.
 */
#include "pages/input/settings/SettingsBuild.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPainter>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/FaceSource.h"
#include "controls/widgets/WinDefs.h"
#include "model/ProcessState.h"
#include "pages/input/settings/core/SettingsEdits.h"
#include "pages/input/settings/core/SettingsLayout.h"
#include "res/AppSetup.h"

namespace {

// Swallows Enter, Return and Esc on any object it watches and gives the focus to its dialog
// instead.
class KeyRule : public QObject {
 public:
  explicit KeyRule(QDialog* dialog) : QObject(dialog), m_dialog(dialog) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        m_dialog->setFocus(Qt::OtherFocusReason);
        // Consumed, so the dialog never sees the key and neither accepts nor rejects.
        return true;
      }
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  QDialog* m_dialog;
};

}  // namespace

void settingsbuild::Place(QWidget* w, int id, int x, int y, int width, int height, bool visible) {
  const settingslayout::PixelRect r = settingslayout::ToPixels(x, y, width, height);
  SetDlgCtrlID(w, id);
  w->setGeometry(r.x, r.y, r.w, r.h);
  w->setVisible(visible);
  if (!visible) w->setEnabled(false);
}

void settingsbuild::SetupThreshold(CNumSpin* spin, CNumEdit* edit) {
  spin->SetBuddy(edit);
  spin->SetRange32(CSettingsEdits::kThresholdMin, CSettingsEdits::kThresholdMax);
  edit->SetStep(1.0);
  edit->SetOffset(120.0);
  edit->SetValueType(23, QStringLiteral("dBu"));
  edit->setMaxLength(8);
  edit->setFont(g_FontArial14);
  edit->setAlignment(Qt::AlignCenter);
  LoadThreshold(spin);
}

void settingsbuild::LoadThreshold(CNumSpin* spin) {
  // The field shows ThresholdShown of the byte: a stored 0 loads as 20 and a stored 95 as 80.
  spin->LoadPos(CSettingsEdits::ThresholdShown(CSettingsEdits::Block5(3)));
}

void settingsbuild::SetupSwitch(CBitButton* button) {
  button->SetBitmaps(1215, 1215, 1216, 1216, 1216, 1215);
  button->SetCheck(CSettingsEdits::Block5(3) != 0);
}

void settingsbuild::InstallKeyRule(QDialog* dialog) {
  auto* rule = new KeyRule(dialog);
  dialog->setFocusPolicy(Qt::ClickFocus);
  dialog->installEventFilter(rule);
  // Children created after this call are not filtered, so it must run after the dialog has built
  // them all.
  for (QWidget* child : dialog->findChildren<QWidget*>()) child->installEventFilter(rule);
}

void settingsbuild::PaintDarkBack(QWidget* w) {
  QPainter p(w);
  p.drawPixmap(0, 0, faces::Bitmap(g_Chinese ? 1190 : 1191));
}
