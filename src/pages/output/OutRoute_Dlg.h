// One output strip of the row of 12 below the page area: gain (slider, field
// and hidden spin), delay, on/mute, polarity, speaker type, the select
// button and the hidden mix-input switches. A strip changes no device data:
// every action is posted to the view as a message with its output index,
// and the view shows values back through the setters.
//
// UI thread only.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

class CBitButton;
class CBitmapSlider;
class CColorMenu;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class IOutputPageOwner;
class IStripLinkOwner;
class QAction;
class QMenu;

class COutRoute_Dlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 110;

  explicit COutRoute_Dlg(int index, QWidget* parent = nullptr);

  // The view: receives the strip's messages; none, nothing is posted.
  void SetParentOwner(IOutputPageOwner* owner) { m_pParent = owner; }
  void SetOutData(CKTV_OutData* out) { m_pOutData = out; }
  int Index() const { return m_nIndex; }
  int LinkMask() const { return m_nLinkMask; }
  void SetLinkMask(int mask) { m_nLinkMask = mask; }
  // The link operations' owner; none, the link button and menu do nothing.
  void SetLinkOwner(IStripLinkOwner* owner) { m_pLinkOwner = owner; }
  int LinkParam() const { return m_nLinkParam; }
  // The link button: checked with the bitmap of group `number` (1..12), or
  // unchecked with its plain bitmap; kept over a language switch.
  void ShowLinkGroup(bool checked, int number);
  bool IsLinkChecked() const;
  // Menu 962, loaded at start and never shown by the program.
  CColorMenu* LinkMenu() const { return m_menuLink; }
  static constexpr int kMenuNewGroup = 32771, kMenuJoinGroup = 32772, kMenuLeaveGroup = 32773,
                       kMenuDissolveGroup = 32774;

  void SetBackBitmap(unsigned id);
  void SetSelectBitmaps(unsigned normal, unsigned hover, unsigned down);
  void SetSelected(bool on);
  bool IsSelected() const;
  void SetPhaseBitmapSet(int set);
  void UpdateSpeakerTypeLabel();
  void SetGainSliderBitmaps(unsigned channel, unsigned active);
  void SetGainSliderThumb(unsigned thumb, unsigned active);
  void SetGain(int code);
  void SetDelay(int code);
  void SetOutputOn(int on);
  void SetPhase(int inverted);
  void SetDelayUnit(int unit);
  void SetMixInput(int k, int on);
  int GetOn() const { return m_bOn; }
  int GetPhase() const { return m_bPhase; }
  int GetMix(int k) const { return k >= 0 && k < 16 ? m_bMix[k] : 0; }
  unsigned BackBitmap() const { return m_backId; }

  // Handlers.
  int OnSliderMoving(int id, int pos);
  int OnSliderReleased(int id, int pos);
  void OnGainChanged();
  void OnDelayFieldChanged();
  void OnDelaySpinChanged();
  void OnOnClicked();
  void OnPhaseClicked();
  void OnMixClicked(int k);
  void OnSelectClicked();
  void OnSpeakerTypeButton();
  void OnSpeakerTypeChosen(int code);
  // WM_USER+220 from the link button: 513, 515 or 516.
  void OnLinkButton(int event);
  // A command of menu 962; any other id does nothing.
  void OnLinkMenuCommand(int id);

  // Runs the popup (tests replace it); returns the chosen action or null.
  std::function<QAction*(QMenu*, const QPoint&)> menuExec;

  CNumEdit* GainEdit() const { return m_editGain; }
  CNumEdit* DelayEdit() const { return m_editDelay; }
  CNumSpin* GainSpin() const { return m_spinGain; }
  CNumSpin* DelaySpin() const { return m_spinDelay; }
  CBitmapSlider* GainSlider() const { return m_sliderGain; }
  CBitButton* Button(int id) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void OnPaint(const QRegion& region);

 private:
  void OnInitDialog();
  void Post(unsigned message, int value);
  void ShowOnBitmaps();
  void ShowPhaseBitmaps();
  void ShowLinkBitmaps();

  IOutputPageOwner* m_pParent = nullptr;
  IStripLinkOwner* m_pLinkOwner = nullptr;
  CColorMenu* m_menuLink = nullptr;
  int m_nLinkParam = 0;
  int m_nLinkClick = 0;
  int m_nLinkNumber = 0;
  bool m_bLinkChecked = false;
  CKTV_OutData* m_pOutData = nullptr;
  CBitButton* m_btnSpeakerType = nullptr;
  CBitButton* m_btnLink = nullptr;
  CBitButton* m_btnSelect = nullptr;
  CBitButton* m_btnOn = nullptr;
  CBitButton* m_btnPhase = nullptr;
  std::array<CBitButton*, 16> m_btnMix{};
  std::array<int, 16> m_bMix{};
  CNumEdit* m_editGain = nullptr;
  CNumSpin* m_spinGain = nullptr;
  CBitmapSlider* m_sliderGain = nullptr;
  CNumEdit* m_editDelay = nullptr;
  CNumSpin* m_spinDelay = nullptr;
  unsigned m_backId = 1152;
  int m_nIndex = 0;
  int m_nLinkMask = 0;
  int m_bOn = 1;
  int m_bPhase = 0;
  int m_nGain = 0;
  int m_nDelay = 0;
  int m_nPhaseSet = 1;
};
