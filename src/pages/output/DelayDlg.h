// The output page's side panel: three delay-unit buttons (milliseconds,
// centimetres, inches), exactly one selected after a click, and three
// hidden map commands that call the map operations of its owner. A unit
// click is reported with unitChosen (panel id, unit 1 ms, 2 cm, 3 inch),
// also when the unit was already selected.
// UI thread only.
#pragma once

#include <QWidget>
#include <array>

class CBitButton;
class ISidePanelOwner;

class CDelayDlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPanelId = 103;
  static constexpr int kMs = 2819, kCm = 2820, kInch = 2821;
  static constexpr int kResetMap = 2851, kMapLock = 2823, kStereoLink = 2824;

  explicit CDelayDlg(QWidget* parent = nullptr);

  // Without an owner the map commands do nothing.
  void SetOwner(ISidePanelOwner* owner) { m_pOwner = owner; }
  void SetMsState(int on) { SetUnitState(0, on); }
  void SetCmState(int on) { SetUnitState(1, on); }
  void SetInchState(int on) { SetUnitState(2, on); }
  void SetUnitStates(int ms, int cm, int inch);
  int UnitState(int unit) const { return unit >= 1 && unit <= 3 ? m_state[unit - 1] : 0; }
  CBitButton* Button(int id) const;

  void OnUnitClicked(int unit);
  void OnResetMap();
  void OnMapLock();
  void OnStereoLink();

 signals:
  void unitChosen(int panelId, int unit);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void OnPaint();

 private:
  void SetUnitState(int i, int on);
  void SetCommandBitmaps();

  ISidePanelOwner* m_pOwner = nullptr;
  std::array<CBitButton*, 3> m_units{};
  CBitButton* m_btnResetMap = nullptr;
  CBitButton* m_btnMapLock = nullptr;
  CBitButton* m_btnStereoLink = nullptr;
  std::array<int, 3> m_state{};
};
