// The output page's speaker map: the 24 speaker-position buttons over the
// car picture, the lock and link buttons of the page and the side panel, and
// the map's questions. The rules are OutputMapLogic's; this shows them on
// the page. It is also the side panel's owner of the map commands.
// UI thread only.
#pragma once

#include <QObject>
#include <array>
#include <functional>

#include "pages/output/core/OutputMapLogic.h"
#include "pages/output/core/OutputMapOwner.h"
#include "pages/output/core/SidePanelOwner.h"

class CBtnPng;
class COutputDlg;
class IPrompts;

class COutputMap : public QObject, public IOutputMapPage, public ISidePanelOwner {
  Q_OBJECT
 public:
  COutputMap(IPrompts& prompts, COutputDlg& page);
  ~COutputMap() override;

  OutputMapLogic& Logic() { return m_logic; }
  void SetOwner(IOutputMapOwner* owner) { m_logic.SetOwner(owner); }

  // The button of a speaker type 1..24 (null for any other).
  CBtnPng* MapButton(int type) const;
  void SetMapButtonVisible(int type, bool show);

  // The questions; tests put scripted answers in their place.
  void SetResetQuestion(std::function<int()> ask) { m_askReset = std::move(ask); }
  void SetDirectionQuestion(std::function<int()> ask) { m_askDirection = std::move(ask); }

  // ISidePanelOwner
  void ResetOutputMap() override { m_logic.ResetOutputMap(); }
  bool ToggleMapLock() override { return m_logic.ToggleMapLock(); }
  bool ToggleStereoLink() override { return m_logic.ToggleStereoLink(); }

  // IOutputMapPage
  void ShowMapButton(int type, bool checked, int output) override;
  void HideMapButton(int type) override;
  void HideAllMapButtons() override;
  void SetMapButtonCheck(int type, bool checked) override;
  void SetLockButtons(bool checked) override;
  void SetLinkButtons(bool checked) override;
  void ShowChannel() override;
  void LoadCrossover() override;
  void RedrawLinkedCurves(int output) override;
  void RedrawGraph() override;
  void UpdateDelayReadOnly() override;
  int AskResetMap() override { return m_askReset(); }
  int AskStereoDirection() override { return m_askDirection(); }

 private:
  void OnMapButton(int type);

  COutputDlg& m_page;
  OutputMapLogic m_logic;
  std::array<CBtnPng*, OutputMapLogic::kButtons> m_buttons{};
  std::function<int()> m_askReset;
  std::function<int()> m_askDirection;
};
