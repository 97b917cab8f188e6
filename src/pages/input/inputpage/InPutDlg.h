// The input page: the input source, AUX Mode, Hi.Level Mode and Mixer source
// over the connector panel, and the equaliser of the current source's music
// input (15 band rows of 31, the response graph, bypass-all, reset and the
// PEQ/GEQ switch). The decisions are InputPageLogic's; the page reads its
// controls, calls it and shows the model again.
//
// It takes the tree, the view's services and the prompts by constructor and
// builds and loads itself when first shown (the view holds it and never
// shows it). It reaches the view only through IInputPageOwner. Sources 4,
// 5 and 6 have no music input: the equaliser part is disabled for them.
//
// Keys: an event filter stands for the dialog's key handling; Enter, Tab
// and Esc never reach Qt's focus chain, and a field that is not shown
// never takes the focus. UI thread only.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>
#include <map>

#include "controls/fields/FieldKeyRing.h"
#include "controls/fields/NumEdit.h"
#include "controls/widgets/FontStatic.h"
#include "pages/input/inputpage/core/InputPageLogic.h"

struct BandFieldRing;
class CBitButton;
class CBitmapSlider;
class CFStatic;
class CInMode_Dlg;
class CKTV_Data;
class CNumSpin;
class CXPButton;
class IInputPageOwner;
class IPrompts;
class QMenu;

class CInPutDlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 382;
  static constexpr int kWidth = 1248;
  static constexpr int kHeight = 652;
  static constexpr int kShownBands = 15;
  // Messages the view routes here (WM_USER + n).
  static constexpr unsigned kMsgPanelSource = 0x400 + 401;
  static constexpr unsigned kMsgSelectSource = 0x400 + 600;
  static constexpr unsigned kMsgPeerChanged = 0x400 + 601;

  CInPutDlg(CKTV_Data* tree, IInputPageOwner* owner, IPrompts& prompts, QWidget* parent = nullptr);
  ~CInPutDlg() override;

  // Builds the controls and loads the page, once; the first show runs it.
  void EnsureSetUp();
  bool IsSetUp() const { return m_bSetUp; }

  // --- Source, modes and Mixer source.
  void UpdateMixSource(int source, int auxMode);
  void SelectSource(int source);                       // WM_USER+600
  void OnPeerChanged(int oldGreyOut, int oldSource);   // WM_USER+601
  void OnPanelSource(int source);                      // WM_USER+401
  void SetSourceAndMode(int auxMode, int source);
  void RestoreSourceButtons();
  void ApplySourceAndMode();
  void LoadSource();
  void ApplyLanguage();
  void ApplyGreyOut();
  void ShowMixerAndHiLevelMode();
  void ShowSourcePicture();
  void OnSourceButton(int source);
  void SetAuxMode(int mode);
  void OnHiLevelMode0();
  void OnHiLevelMode1();
  void OnMixerSourceButton();
  void SelectMixSource(int k);

  // --- Equaliser.
  void OnFreqChanged(int band);
  void OnQChanged(int band);
  void OnGainChanged(int band);
  void OnSliderChanged(int band);
  int OnSliderMoving(int sliderId, int pos);
  int OnSliderReleased(int sliderId, int pos);
  void OnBandBypass(int band);
  void OnBypassAll();
  void OnResetEq();
  void OnEqModeSwitch();
  void OnGraphBand(int band, int channel);          // WM_USER+100
  void OnGraphFocusBand(int band, int channel);     // WM_USER+102
  void OnArrowKey(int fieldId, int key);            // WM_USER+700 (0x25 back, 0x27 on)
  // WM_USER+701; `field` the widget of an Enter key.
  void OnEnterKey(int fieldId, const QWidget* field = nullptr);
  void FocusFirstField();
  void ApplyEqModeLayout(int geq);
  void ShowBandBypass(int bypassed, int band);
  void RefreshBypassAll();
  void HighlightBandLabel(int band, bool on);
  void SelectBand(int band);
  void SetActiveField(int band, int field, bool on);

  // --- Controls by id (null before set-up or for an id the page lacks).
  QWidget* Control(int id) const;
  CNumEdit* Edit(int id) const;
  CNumSpin* Spin(int id) const;
  CBitmapSlider* Slider(int id) const;
  CFontStatic* Label(int id) const;
  CXPButton* XP(int id) const;
  CBitButton* Bit(int id) const;
  CFStatic* Graph() const { return m_pGraph; }
  CInMode_Dlg* Panel() const { return m_pPanel; }
  QMenu* MixerMenu() const { return m_pMenu; }
  InputPageLogic& Logic() { return m_logic; }
  int EqMode() const { return m_nEqMode; }
  int AllBypass() const { return m_bAllBypass; }
  CNumEdit* ActiveField() const { return m_pActiveField; }
  CFontStatic* HighlightedLabel() const { return m_pLabel; }

 protected:
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void changeEvent(QEvent* e) override;
  void OnPaint();
  // PreTranslateMessage's keys for a field: true when eaten.
  bool PreTranslateKey(CNumEdit* field, int key);

 private:
  void OnInitDialog();
  void InitControls();
  void CreateBandRow(int i);
  void AttachData();
  void LoadBand(int i);
  // The rest of a gain edit: bypass and bypass-all when it changed, the
  // band selected and its gain field active.
  void ShowGainEdit(int band, bool changed);
  void LoadBands();
  void DetachSliders(bool all);
  void ShowChange(const InputPageLogic::Change& c);
  void UncheckSourceButton(int source);
  void ShowHiddenSourceButtons(int mode);
  void ReleaseAuxModeButtons();
  void EnableEqualiser(bool on);
  void SetSourceButtonFaces(bool greyed);
  void MovePointerOffGraph();
  // One step of the key ring from field `fieldId` (its widget `field` for
  // a key); the ids before the first frequency and gain enter the ring.
  void StepKey(int fieldId, const QWidget* field, KeyRing::Way way);
  static const BandFieldRing& KeyRingLayout();
  // The key ring, in the order of the equaliser mode the page shows.
  FieldKeyRing& KeyRingNow();

  InputPageLogic m_logic;
  CKTV_Data* m_pData;
  IInputPageOwner* m_pOwner;
  bool m_bSetUp = false;
  std::map<int, QWidget*> m_controls;
  CFStatic* m_pGraph = nullptr;
  CInMode_Dlg* m_pPanel = nullptr;
  QMenu* m_pMenu = nullptr;
  QPointer<CFontStatic> m_pLabel;
  QPointer<CNumEdit> m_pActiveField;
  int m_bAllBypass = 0;
  int m_nEqMode = 0;
  // Per shown band: frequency field, Q field, gain field and slider places.
  struct RowRects {
    QRect freq, q, gain, slider;
  };
  std::array<RowRects, kShownBands> m_rects{};
  FieldKeyRing m_keyRing;
  bool m_keyRingGraphic = false;
};

// The input page while its window exists (set at set-up, cleared when the
// page goes).
extern CInPutDlg* g_pInputDlg;
