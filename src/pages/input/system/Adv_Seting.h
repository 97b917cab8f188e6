// The network, noise gate and limiter dialog ("Advanced Setting"): the
// WIFI module's address and port with Apply and Load Default, the input
// noise threshold, the limiter of the output selected in the list (its
// threshold also as a voltage, attack, release) with its curve, the list's
// link marks, the Mixer-source popup and the EQ-curve display option.
//
// Address and port are checked before Apply takes them (see
// CAdvSetingLogic); a refused text shows one message and Apply stays
// enabled. Limiter edits reach the selected output only. Enter and Esc
// commit a typed value and never close it; Quit does. Enter and Tab walk
// the ring of the visible, enabled fields (WM_USER+700): noise threshold,
// address, port, attack, release, threshold, voltage; Shift+Tab walks back.
// The hidden level and time fields, the Mixer-source button and the
// description exist as the template has them and show only if made to.
//
// While it exists g_pAdvancedDlg points to it, so the view can call
// Refresh, EnableLinkControl and ShowNetAddress.
//
// UI thread only.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

#include "controls/fields/FieldKeyRing.h"
#include "pages/input/settings/core/SettingsEdits.h"
#include "pages/input/settings/core/SettingsOwner.h"
#include "pages/input/system/core/AdvSetingLogic.h"

class CAdv_ComBox;
class CBitButton;
class CCOM_EXT_LIMStatic;
class CFontStatic;
class CKTV_Data;
class CListCtrlCl;
class CNumEdit;
class CNumSpin;
class IAdvSetingOwner;
class IPrompts;
class QLineEdit;
class QMenu;

class CAdv_Seting : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 675;
  static constexpr int kWidth = 660;
  static constexpr int kHeight = 256;

  CAdv_Seting(IAdvSetingOwner& owner, IPrompts& prompts, CKTV_Data* root, QWidget* parent = nullptr);
  ~CAdv_Seting() override;

  // --- The view's calls.
  void Refresh();
  void EnableLinkControl(bool enable);
  void ShowNetAddress();

  // --- Handlers.
  void OnApply();
  void OnLoadDefault();
  void OnPortEdited();
  void OnPortFocusLost();
  void OnAddressEdited();
  void OnNoiseChange();
  void OnThresholdChange();
  void OnVoltageChange();
  void OnAttackChange();
  void OnReleaseChange();
  void OnListClick(int row);
  void OnDisplayOption();
  void OnHiddenChange(CAdvSetingLogic::HiddenField field);
  // WM_USER+700: the focus moves from field `id` by `key` (VK_LEFT,
  // VK_RIGHT) at once; the dialog's keys call it as they arrive.
  void OnFocusMessage(int id, int key);
  // WM_USER+602 from a skinned widget: focus field `id`.
  void OnHoverFocus(int id);
  // The popup, built and shown; Run = false builds it only (tests).
  QMenu* ShowMixSourceMenu(bool run = true);
  void SetMixSource(int k);

  QLineEdit* AddressEdit() const { return m_address; }
  QLineEdit* PortEdit() const { return m_port; }
  CBitButton* ApplyButton() const { return m_apply; }
  CBitButton* LoadDefaultButton() const { return m_loadDefault; }
  CBitButton* QuitButton() const { return m_quit; }
  CBitButton* DisplayButton() const { return m_display; }
  CNumEdit* NoiseEdit() const { return m_noiseEdit; }
  CNumEdit* ThresholdEdit() const { return m_thresholdEdit; }
  CNumEdit* VoltageEdit() const { return m_voltageEdit; }
  CNumEdit* AttackEdit() const { return m_attackEdit; }
  CNumEdit* ReleaseEdit() const { return m_releaseEdit; }
  CListCtrlCl* List() const { return m_list; }
  CCOM_EXT_LIMStatic* Graph() const { return m_graph; }
  CAdv_ComBox* MixBox() const { return m_mixBox; }
  CBitButton* MixButton() const { return m_mixButton; }
  CNumEdit* HiddenEdit(CAdvSetingLogic::HiddenField field) const { return m_hidden[field].edit; }
  CFontStatic* DescriptionLabel() const { return m_description; }
  // The ring's field of a template id (2739 the address), else null.
  QWidget* RingField(int id) const;
  // The ring's field of `id` is shown and enabled.
  bool CanFocus(int id) const;
  const CAdvSetingLogic& Logic() const { return m_logic; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void OnInitDialog();
  void InitValues();
  void ApplySkin();
  void ShowMixSourceButton();
  void EnableLevelField();
  void FillChannelMap();
  void ShowMarks();
  void LoadLimiter();
  void OnPaint();
  static constexpr int kListColumns = 4;
  // Room a list cell keeps on either side of its text.
  static constexpr int kCellMargin = 3;
  static std::array<int, kListColumns> ListColumnWidths();
  // The list widened to its columns and the scroll bar, the curve beside it.
  void FitListAndGraph(const std::array<int, kListColumns>& widths);

 private:
  // The settings dialogs' threshold rule reaches the view through this.
  class SettingsRelay : public ISettingsOwner {
   public:
    explicit SettingsRelay(IAdvSetingOwner& owner) : m_owner(owner) {}
    void SendCommand(int command, int index) override;
    void SetBlock5Pending(int on) override;

   private:
    IAdvSetingOwner& m_owner;
  };

  CAdvSetingLogic m_logic;
  SettingsRelay m_relay;
  CSettingsEdits m_edits;
  FieldKeyRing m_keyRing;
  QLineEdit* m_address = nullptr;
  QLineEdit* m_port = nullptr;
  CBitButton* m_apply = nullptr;
  CBitButton* m_loadDefault = nullptr;
  CBitButton* m_quit = nullptr;
  CBitButton* m_display = nullptr;
  CNumEdit* m_noiseEdit = nullptr;
  CNumSpin* m_noiseSpin = nullptr;
  CNumEdit* m_thresholdEdit = nullptr;
  CNumSpin* m_thresholdSpin = nullptr;
  CNumEdit* m_voltageEdit = nullptr;
  CNumSpin* m_voltageSpin = nullptr;
  CNumEdit* m_attackEdit = nullptr;
  CNumSpin* m_attackSpin = nullptr;
  CNumEdit* m_releaseEdit = nullptr;
  CNumSpin* m_releaseSpin = nullptr;
  CListCtrlCl* m_list = nullptr;
  CCOM_EXT_LIMStatic* m_graph = nullptr;
  CAdv_ComBox* m_mixBox = nullptr;
  struct HiddenPair {
    CNumEdit* edit = nullptr;
    CNumSpin* spin = nullptr;
  };
  std::array<HiddenPair, CAdvSetingLogic::kHiddenFields> m_hidden{};
  CBitButton* m_mixButton = nullptr;
  CFontStatic* m_description = nullptr;
  int m_portValue = 10;
};

// The open network dialog, or null.
extern QPointer<CAdv_Seting> g_pAdvancedDlg;
