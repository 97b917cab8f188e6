/*
 * Builds a prompt label and a list button and fills the list with three source names. It selects
 * the item that CSettingsEdits::PowerUpItem gives for byte 8.1 and, on a pick, commits the
 * button's current selection through CSettingsEdits. Painting draws a single bitmap stretched over
 * the whole dialog.
 */
#include "pages/input/settings/DefSourceDlg.h"

#include <QPainter>

#include "controls/widgets/ComBoxBtn.h"
#include "controls/widgets/FaceSource.h"
#include "controls/widgets/FontStatic.h"
#include "pages/input/settings/SettingsBuild.h"
#include "pages/input/settings/SettingsFaces.h"
#include "res/core/StringTable.h"

CDefSourceDlg::CDefSourceDlg(ISettingsOwner& owner, QWidget* parent) : QDialog(parent), m_edits(owner) {
  // Faces are registered before any control is created or skinned.
  settingsfaces::Register();
  setFixedSize(256, 115);
  m_Label = new CFontStatic(this);
  m_btnSource = new CComBoxBtn(this);
  settingsbuild::Place(m_Label, 2898, 7, 17, 189, 20, true);
  settingsbuild::Place(m_btnSource, 2819, 76, 42, 50, 14, true);
  // The chosen signal carries the notify id and the item index; OnSourcePicked ignores notices
  // with any other id.
  connect(m_btnSource, &CComBoxBtn::chosen, this, &CDefSourceDlg::OnSourcePicked);
  OnInitDialog();
}

void CDefSourceDlg::OnInitDialog() {
  m_btnSource->SetBitmap(701, 702);
  // The drop list is created with kNotifyId, the id that OnSourcePicked checks.
  m_btnSource->CreateDropList(this, kNotifyId);
  // The list is emptied before filling, so the three names below are its only items.
  m_btnSource->ResetContent();
  m_btnSource->EnableHoverNotify(true);
  m_Label->SetFontHeight(14);
  m_Label->SetTextColor(RGB(73, 72, 72));
  m_Label->SetMultiLine(true);
  m_Label->SetTextId(strid::kSetBootPrompt);
  setWindowTitle(QString::fromUtf8(CStringTable::Text(strid::kSetBootCaption).data()));
  // The item order sets the indices that PowerUpItem returns and that CommitPowerUpItem takes
  // back.
  for (int id : {strid::kSetBootHiLevel, strid::kSetBootAux, strid::kSetBootSpdif})
    m_btnSource->AddString(QString::fromUtf8(CStringTable::Text(id).data()));
  // The selection is set only after the items exist, so the index has an item to select.
  m_btnSource->SetCurSel(CSettingsEdits::PowerUpItem(CSettingsEdits::Block8(1)));
}

void CDefSourceDlg::OnSourcePicked(int notifyId, int /*index*/) {
  if (notifyId != kNotifyId) return;
  // The button's own selection: a queued notice may be older than it.
  m_edits.CommitPowerUpItem(m_btnSource->GetCurSel());
}

void CDefSourceDlg::paintEvent(QPaintEvent*) { OnPaint(); }

void CDefSourceDlg::OnPaint() {
  QPainter p(this);
  // Bitmap 1260 is stretched over the whole 256 x 115 client rectangle.
  p.drawPixmap(rect(), faces::Bitmap(1260));
}
