// The levels-and-delays page: the master, music-input and output levels on
// the right, the speaker positions on the car picture with one delay field
// each on the left. Its rules live in LevelDelayLogic; this class builds the
// controls from their table, forwards their events and shows what the rules
// tell it. The owner (the main view) attaches the data root and an
// ILevelDelayOwner, calls LoadAll after each model change and ApplyLanguage,
// and passes the input page's WM_USER+601 on by PostLevelDelaySourceChanged.
//
// UI thread only.
#pragma once

#include <QWidget>
#include <map>

#include "controls/fields/FieldKeyRing.h"
#include "pages/output/core/LevelDelayLogic.h"

class CBitButton;
class CBitmapSlider;
class CBtnPng;
class CNumEdit;
class CNumSpin;
class CSLamp;
class CKTV_Data;

class CLevel_Delay_Dlg : public QWidget, private ILevelDelayView {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 522;

  explicit CLevel_Delay_Dlg(QWidget* parent = nullptr);
  ~CLevel_Delay_Dlg() override;

  void AttachData(CKTV_Data* root) { m_logic.AttachData(root); }
  void SetOwner(ILevelDelayOwner* owner) { m_logic.SetOwner(owner); }
  LevelDelayLogic& Logic() { return m_logic; }

  void LoadAll() { m_logic.LoadAll(); }
  void ApplyLanguage();
  void ShowLevels() { m_logic.ShowLevels(); }
  void ClearLamps();
  // WM_USER+601 (the input page's flag and source before its change) and
  // WM_USER+600.
  void OnSourceChanged(int flag, int source) { m_logic.OnSourceChanged(flag, source); }
  void OnSourceShow(int source) { m_logic.OnSourceShow(source); }
  // Tab or Enter in field `id` (WM_USER+700, key 39 next, 37 previous): the
  // focus moves at once; `field` is the widget a key reached.
  void OnFieldNavigate(int id, int key, const QWidget* field = nullptr);

  QWidget* Control(int id) const;
  CNumEdit* Field(int id) const;
  CBitButton* Button(int id) const;
  CBtnPng* PngButton(int id) const;
  CBitmapSlider* Slider(int id) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void OnPaint();

 private:
  void SetupControls();
  void Connect();
  void OnSlider(int id, bool released);
  void SetSourceButtonFaces(bool flagged);
  void ShowTypeLabel(int column, int type);

  // ILevelDelayView
  void ShowMaster(int code, bool on) override;
  void ShowLinkIndicator(bool shown) override;
  void ShowInputLevel(int column, int code) override;
  void ShowInputColumn(int column, bool shown) override;
  void ShowSource(int source) override;
  void ShowSourceFaces(bool flagged) override;
  void ShowOutputGain(int column, int code) override;
  void ShowOutputOn(int column, bool on) override;
  void ShowOutputPolarity(int column, bool inverted) override;
  void ShowOutputType(int column, int type) override;
  void ShowLamp(int column, int level) override;
  void ShowPosition(int field, bool shown) override;
  void SetPositionReadOnly(int field, bool readOnly) override;
  void ShowPositionCode(int field, int code) override;
  void ShowIcon(int icon, bool shown) override;
  void CheckIcon(int icon, bool checked) override;
  void ShowLinkButton(int button, bool shown, bool checked) override;
  void ShowUnit(int unit) override;
  void FocusControl(int id) override;

  LevelDelayLogic m_logic{*this};
  FieldKeyRing m_keyRing{[this](int id) { return Control(id); },
                         {leveldelay::WalkOrder().begin(), leveldelay::WalkOrder().end()}};
  std::map<int, QWidget*> m_controls;
  std::array<int, leveldelay::kOutputColumns> m_types{};
  bool m_sourceFlagged = false;
};

// The page while it exists; the input page's notices reach it through the
// view by this pointer's presence only.
inline CLevel_Delay_Dlg* g_pLevelDelayDlg = nullptr;
inline void ResetLevelDelayPage() { g_pLevelDelayDlg = nullptr; }

// WM_USER+601 from the input page (its source flag and source): posted to
// the page while one exists, so the input page never runs the page's
// handler inside its own; a notice for a page gone meanwhile is dropped.
void PostLevelDelaySourceChanged(int flag, int source);
