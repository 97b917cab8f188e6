/*
 * Builds the output page's 24 speaker-position picture buttons and sends their clicks to
 * OutputMapLogic, which calls back through the IOutputMapPage methods here to show, hide, check
 * and tag those buttons, set the lock and link buttons on the page and the side panel, and ask the
 * reset and stereo-direction questions. The buttons sit in m_buttons at index type minus one, and
 * every per-type method goes through MapButton, which returns null outside 1..kButtons and so
 * makes those calls do nothing. The two questions are held as std::function so they can be
 * replaced; by default each runs a modal dialog over the page.
 */
#include "pages/output/OutputMap.h"

#include "controls/fields/FStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BtnPng.h"
#include "controls/widgets/WinDefs.h"
#include "pages/output/All_Link_Dlg.h"
#include "pages/output/DelayDlg.h"
#include "pages/output/OutputDlg.h"
#include "pages/output/ReMap_Dlg.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {

// Dialog base units of the page's template, used to turn each row's x and y from dialog units into
// pixels.
constexpr dlgunits::BaseUnits kMapPageUnits{5, 12};

// Per type 1..24: the three pictures and the template position.
struct MapRow {
  // Face ids for the button's normal, hover and pressed pictures; the pressed face also serves for
  // all three checked states.
  unsigned normal, hover, down;
  // Top-left corner in the page template's dialog units, converted through kMapPageUnits.
  int x, y;
};
// Indexed by type minus one, so row 0 is type 1; several types share one picture set and differ
// only in position.
constexpr MapRow kRows[OutputMapLogic::kButtons] = {
    {7100, 7101, 7102, 248, 419}, {7103, 7104, 7105, 246, 421}, {7106, 7107, 7108, 248, 413},
    {7103, 7104, 7105, 246, 415}, {7103, 7104, 7105, 246, 415}, {7103, 7104, 7105, 244, 427},
    {7110, 7111, 7112, 246, 419}, {7113, 7114, 7115, 246, 417}, {7116, 7117, 7118, 248, 428},
    {7113, 7114, 7115, 254, 417}, {7113, 7114, 7115, 250, 425}, {7113, 7114, 7115, 250, 429},
    {7100, 7101, 7102, 245, 427}, {7106, 7107, 7108, 248, 417}, {7106, 7107, 7108, 246, 417},
    {7110, 7111, 7112, 249, 421}, {7116, 7117, 7118, 249, 415}, {7116, 7117, 7118, 253, 417},
    {7120, 7121, 7122, 244, 427}, {7123, 7124, 7125, 245, 419}, {7123, 7124, 7125, 202, 403},
    {585, 586, 587, 246, 425},    {582, 583, 584, 249, 425},    {588, 589, 590, 252, 415},
};

// Gives OutputMapLogic its texts from the string table in the current language; a value the switch
// does not name gives an empty string.
std::string MapText(OutputMapLogic::Text t) {
  switch (t) {
    case OutputMapLogic::Text::AskUnlock: return language::Text(strid::kMapAskUnlock).toStdString();
    case OutputMapLogic::Text::AskLock: return language::Text(strid::kMapAskLock).toStdString();
    case OutputMapLogic::Text::EmptyMap: return language::Text(strid::kMapEmpty).toStdString();
    case OutputMapLogic::Text::NoStereoPair: return language::Text(strid::kMapNoStereoPair).toStdString();
  }
  return {};
}

}  // namespace

// Parenting to the page ties this object's lifetime to the page; m_logic gets this object as its
// page interface and MapText for its texts.
COutputMap::COutputMap(IPrompts& prompts, COutputDlg& page)
    : QObject(&page), m_page(page), m_logic(prompts, *this, MapText) {
  // Every button starts hidden and appears only when the logic calls ShowMapButton; the lambda
  // captures the type, so a click needs no lookup back from the button.
  for (int t = 1; t <= OutputMapLogic::kButtons; ++t) {
    const MapRow& r = kRows[t - 1];
    auto* b = new CBtnPng(&page);
    SetDlgCtrlID(b, OutputMapLogic::ButtonOfType(t));
    b->move(dlgunits::ToPixelsX(r.x, kMapPageUnits), dlgunits::ToPixelsY(r.y, kMapPageUnits));
    b->LoadImages(r.normal, r.hover, r.down);
    // While checked, the button shows its pressed face whatever the hover or press state.
    b->LoadCheckedImages(r.down, r.down, r.down);
    // With NoFocus a click on a map button leaves keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    connect(b, &QAbstractButton::clicked, this, [this, t] { OnMapButton(t); });
    m_buttons[t - 1] = b;
  }
  // The reset question returns CReMap_Dlg's choice; closing the dialog any way but a button yields
  // kCancelled through its reject override.
  m_askReset = [&page] {
    CReMap_Dlg dlg(&page);
    dlg.exec();
    return dlg.Choice();
  };
  // The direction question returns the dialog's Direction() on OK and -1 otherwise.
  m_askDirection = [&page] {
    CAll_Link_Dlg dlg(&page);
    return dlg.exec() == QDialog::Accepted ? dlg.Direction() : -1;
  };
}

COutputMap::~COutputMap() = default;

CBtnPng* COutputMap::MapButton(int type) const {
  return type >= 1 && type <= OutputMapLogic::kButtons ? m_buttons[type - 1] : nullptr;
}

void COutputMap::OnMapButton(int type) {
  // Passes the button's check state and its tag, the output that ShowMapButton stored on it.
  if (CBtnPng* b = MapButton(type)) m_logic.OnMapButton(type, b->GetCheck(), b->GetTag());
}

void COutputMap::ShowMapButton(int type, bool checked, int output) {
  CBtnPng* b = MapButton(type);
  if (!b) return;
  b->SetCheck(checked);
  b->SetTag(output);
  b->SetPartners(nullptr, nullptr);
  b->show();
  // raise() stacks the button above its sibling widgets on the page so nothing covers it.
  b->raise();
}

void COutputMap::HideMapButton(int type) {
  if (CBtnPng* b = MapButton(type)) b->hide();
}

void COutputMap::SetMapButtonVisible(int type, bool show) {
  if (CBtnPng* b = MapButton(type)) b->setVisible(show);
}

// Unlike HideMapButton, this also clears every button's check.
void COutputMap::HideAllMapButtons() {
  for (CBtnPng* b : m_buttons) {
    b->SetCheck(false);
    b->hide();
  }
}

void COutputMap::SetMapButtonCheck(int type, bool checked) {
  if (CBtnPng* b = MapButton(type)) b->SetCheck(checked);
}

// Keeps the page's lock button (control 4700) and the side panel's map-lock button in step; a
// button that is not found is skipped.
void COutputMap::SetLockButtons(bool checked) {
  if (CBitButton* b = m_page.Bit(4700)) b->SetCheck(checked);
  if (CBitButton* b = m_page.SidePanel()->Button(CDelayDlg::kMapLock)) b->SetCheck(checked);
}

// Same pairing for the link buttons: page control 4701 and the side panel's stereo-link button.
void COutputMap::SetLinkButtons(bool checked) {
  if (CBitButton* b = m_page.Bit(4701)) b->SetCheck(checked);
  if (CBitButton* b = m_page.SidePanel()->Button(CDelayDlg::kStereoLink)) b->SetCheck(checked);
}

void COutputMap::ShowChannel() { m_page.ShowChannel(); }
void COutputMap::LoadCrossover() { m_page.LoadCrossover(); }
void COutputMap::RedrawLinkedCurves(int output) { m_page.RedrawLinkedCurves(output); }

void COutputMap::RedrawGraph() {
  // Does nothing when the page has no graph.
  if (CFStatic* g = m_page.Graph()) g->Redraw(-1);
}

void COutputMap::UpdateDelayReadOnly() {
  // The hidden delay fields stay editable: nothing on the page makes them read-only.
  for (int id : {4010, 4011, 4012})
    if (CNumEdit* e = m_page.Edit(id)) e->setReadOnly(false);
}
