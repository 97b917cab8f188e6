// The output channel page: the response graph of the current output
// (g_CurOutput), its 31 band columns, crossover, all-bypass, equaliser-mode
// and reset buttons, the side panel and the curve-overlay column. It is
// built from its control table; the edits themselves are OutputPageLogic's,
// the page reads its controls, calls it and shows the model again. The
// hidden gain, delay and polarity controls work but are never shown.
//
// It reaches the view only through IOutputPageOwner and asks its questions
// through IPrompts. Loading shows model values silently.
//
// UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>

#include "controls/fields/FieldKeyRing.h"
#include "controls/fields/NumEdit.h"
#include "controls/widgets/FontStatic.h"
#include "pages/output/core/ControlTable.h"
#include "pages/output/core/OutputPageLogic.h"

class CBitButton;
class CBitmapSlider;
class CChangnal_Line;
class CComBoxBtn;
class CDelayDlg;
class CFStatic;
class CKTV_Data;
class CNumSpin;
class COutputMap;
class CXPButton;
class IOutputPageOwner;
class IPrompts;
class ISidePanelOwner;

class COutputDlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 136;

  COutputDlg(IPrompts& prompts, QWidget* parent = nullptr);
  ~COutputDlg() override;

  void SetOwner(IOutputPageOwner* owner);
  // Another owner of the side panel's hidden map commands (the page's own
  // speaker map, Map(), takes them from the start).
  void SetMapOwner(ISidePanelOwner* owner);
  void AttachData(CKTV_Data* root);
  // SW_HIDE or SW_SHOW; returns the previous visibility.
  int ShowWindow(int nCmdShow);

  void ApplyLanguage();
  void ShowChannel();
  void LoadEqBands();
  void LoadCrossover();
  void RefreshPage();
  void ResetEditFocus();
  void RedrawLinkedCurves(int output);

  // Strip messages the view passes on.
  void SetPhase(int output, int polarity) { m_logic.SetPhase(output, polarity); }
  void SetDelay(int output, int code) { m_logic.SetDelay(output, code); }
  void SetOutputOn(int output, int on) { m_logic.SetOutputOn(output, on); }
  void SetGain(int output, int code) { m_logic.SetGain(output, code); }
  void ToggleOutputOn(int output) { m_logic.ToggleOutputOn(output); }
  void PropagateOn(int output, int on) { m_logic.PropagateOn(output, on); }
  void SetMixLevelMember(int k, int level) { m_logic.SetMixLevelMember(k, level); }
  void SetMixInputEnable0(int output, int on) { m_logic.SetMixInputEnable(0, output, on); }
  void SetMixInputEnable1(int output, int on) { m_logic.SetMixInputEnable(1, output, on); }
  void SetMixInputEnable2(int output, int on) { m_logic.SetMixInputEnable(2, output, on); }
  void SetMixInputEnable3(int output, int on) { m_logic.SetMixInputEnable(3, output, on); }
  void SetMixInputEnable4(int output, int on) { m_logic.SetMixInputEnable(4, output, on); }
  void SetMixInputEnable5(int output, int on) { m_logic.SetMixInputEnable(5, output, on); }
  void SetMasterVolume(int volume) { m_logic.SetMasterVolume(volume); }
  void LoadDelayFromModeRecord();
  void MarkAllGainsDirty() { m_logic.MarkAllGainsDirty(); }
  void ShowAltPicture(int flag);
  void ShowSourceIndicatorFor(int source);
  void ShowLinkMarks(int flag);

  // Handlers (the controls' signals reach these).
  void OnBandFreqChanged(int band);
  void OnBandQChanged(int band);
  void OnBandGainChanged(int band);
  void OnBandBypassClicked(int band);
  void OnAllBypassClicked();
  void OnEqModeClicked();
  void OnResetEqClicked();
  int OnSliderMoving(int sliderId, int pos);
  int OnSliderReleased(int sliderId, int pos);
  void OnGraphBandMoved(int band, int channel);
  void OnGraphBandFocus(int band);
  void OnSelectorChanged(int notifyId, int index);
  void OnHpfFreqChanged();
  void OnLpfFreqChanged();
  void OnOutputGainChanged();
  void OnDelayChanged(int spinId);
  void OnDelaySpinStep(int spinId, int step);
  void OnPhaseClicked();
  void OnPageButtonClicked();
  void OnDelayUnitChanged(intptr_t wParam, int unit);
  // WM_USER+700: one step of the key ring from field `id` (37 back, 39 on);
  // 5199 and 4999 stand before the ring's first field.
  void OnNavigateKey(int id, int key);
  // WM_USER+701: Enter in field `id` (its widget `field`, when a key).
  void OnEnterKey(int id, const QWidget* field = nullptr);
  void OnCopyOutput(int from, int to);
  void OnApplyLinkGroup(int source, const std::array<int, 12>& masks) { m_logic.ApplyLinkGroup(source, masks); }
  void OnOverlayChanged(int output);

  // Display helpers.
  void ShowBandBypass(int bypassed, int band);
  void SetEqFieldModes(int mode);
  void UpdateGeqThumbs();
  void RefreshAllBypassButton();
  void HighlightBandLabel(int band, bool on);
  void SelectBandLabel(int band);
  void SetEditFocus(int band, int kind, bool on);
  void ClearBandSelection();

  // Controls by id (null for an id the page does not own).
  QWidget* Control(int id) const;
  CNumEdit* Edit(int id) const;
  CNumSpin* Spin(int id) const;
  CBitmapSlider* Slider(int id) const;
  CFontStatic* Label(int id) const;
  CXPButton* XP(int id) const;
  CBitButton* Bit(int id) const;
  CComBoxBtn* Drop(int id) const;
  CFStatic* Graph() const { return m_pGraph; }
  CDelayDlg* SidePanel() const { return m_pSide; }
  CChangnal_Line* OverlayColumn() const { return m_pOverlay; }
  // The speaker map: position buttons, map reset, lock and left/right link.
  COutputMap* Map() const { return m_pMap; }
  OutputPageLogic& Logic() { return m_logic; }
  CNumEdit* ActiveEdit() const { return m_pActiveEdit; }
  CFontStatic* RedLabel() const { return m_pLabel; }
  int EqMode() const { return m_nEqMode; }
  // True while band `band` shows the grey thumb of a band outside the crossover.
  bool IsGreyThumb(int band) const { return band >= 0 && band < 31 && (m_greyThumbs >> band) & 1u; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void changeEvent(QEvent* e) override;
  void OnPaint(const QRegion& region);
  // PreTranslateMessage's keys for a field: true when eaten.
  bool PreTranslateKey(CNumEdit* field, int key);

 private:
  void OnInitDialog();
  void CreateControl(const CtrlRow& row);
  void FillFamilyList(CComBoxBtn* list);
  void FillSlopeList(CComBoxBtn* list);
  void FillHpfSlopeList();
  void LoadBand(int band);
  void DetachSliders(int keep);
  void LoadFilterSelectors(int code);
  void ShowSourceIndicator();
  void SetLanguageBitmaps();
  void MovePointerOffGraph();
  void SetUpKeyRing();
  // The key ring, in the order of the equaliser mode the page shows.
  FieldKeyRing& KeyRingNow();

  IPrompts& m_prompts;
  OutputPageLogic m_logic;
  IOutputPageOwner* m_pOwner = nullptr;
  std::map<int, QWidget*> m_controls;
  CFStatic* m_pGraph = nullptr;
  CDelayDlg* m_pSide = nullptr;
  CChangnal_Line* m_pOverlay = nullptr;
  COutputMap* m_pMap = nullptr;
  QPointer<CFontStatic> m_pLabel;
  QPointer<CNumEdit> m_pActiveEdit;
  int m_nMaxFreq = 40000;
  int m_bAllBypass = 0;
  int m_nEqMode = 0;
  int m_bPolarity = 0;
  unsigned m_greyThumbs = 0;
  FieldKeyRing m_keyRing;
  bool m_keyRingGraphic = false;
};
