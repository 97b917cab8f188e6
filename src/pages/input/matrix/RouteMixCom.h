// One column of the mixing matrix: the 16 mix levels of one output, each row
// an on/off switch, a level field with its hidden spin (Up and Down step it)
// and a horizontal fader. The logic lives in MixColumnLogic; this class lays
// the 64 controls out from the matrix table, forwards their notices and
// shows. Its notices to the page are queued signals with values.
//
// The column is current while its output is g_CurOutput: its own
// background, fader and switch faces and white level texts; the other
// columns grey. A press anywhere on another output's column makes that
// output current; Enter, Esc and Tab move the focus to the column so that a
// typed level is committed, and do nothing else.
//
// UI thread only.
#pragma once

#include <QWidget>
#include <array>

#include "controls/fields/MixColumnParent.h"
#include "pages/input/matrix/core/MixColumnControls.h"
#include "pages/input/matrix/core/MixColumnLogic.h"
#include "pages/input/matrix/core/MixColumnNotices.h"

class CBitButton;
class CBitmapSlider;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;

class CRouteMixCom : public QWidget,
                     public MixColumnParent,
                     private IMixColumnControls,
                     private IMixColumnNotices {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 966;

  explicit CRouteMixCom(QWidget* parent = nullptr);
  ~CRouteMixCom() override;

  // Output 0..11 and its channel object (not owned), before InitColumn.
  void SetOutput(int output, CKTV_OutData* out);
  int Output() const { return m_logic.Output(); }
  // MixColumnParent: the level fields' colour follows it.
  int MixColumnOutput() const override { return m_logic.Output(); }

  // Skins, ranges, tooltips and the rows' first values.
  void InitColumn();
  // The tree's 16 levels into the controls, no notice.
  void ReloadLevels();
  // Tooltips in the current language.
  void UpdateTips();
  // Faces and text colour for whether this output is current.
  void UpdateSkin();
  // The defaults of speaker type 0..30; above 30 nothing changes.
  void ApplySpeakerTypeLevels(unsigned type);
  // The output strip's mix-input switch `input` (0..15) went on or off.
  void OnStripMixInput(int input, bool on);

  // Handlers (rows 1..16).
  void OnLevelEdit(int row);
  void OnLevelSpin(int row);
  void OnRowSwitch(int row);
  void OnSliderClick(int row);
  void OnSliderMoving(int id, int pos);
  void OnSliderReleased(int id, int pos);
  void OnLButtonDown();

  const MixColumnLogic& Logic() const { return m_logic; }
  CNumEdit* Edit(int row) const;
  CNumSpin* Spin(int row) const;
  CBitmapSlider* Slider(int row) const;
  CBitButton* Switch(int row) const;
  unsigned BackgroundFace() const;
  bool IsCurrentSkin() const { return m_skinCurrent; }

 signals:
  void highlightRow(int row);
  void selectColumn(int output);
  void levelChanged(int output, int row, int level);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void OnPaint(const QRegion& region);

 private:
  // IMixColumnControls.
  void ShowLevel(int row, int level) override;
  void ShowSwitch(int row, bool on) override;
  // IMixColumnNotices.
  void HighlightRow(int row) override { emit highlightRow(row); }
  void SelectColumn(int output) override { emit selectColumn(output); }
  void LevelChanged(int output, int row, int level) override { emit levelChanged(output, row, level); }

  void CreateControls();
  void OnSlider(int id);
  static bool IsRow(int row) { return row >= 1 && row <= matrixtable::kRows; }

  MixColumnLogic m_logic{*this, *this};
  std::array<CNumSpin*, matrixtable::kRows> m_Spin{};
  std::array<CBitmapSlider*, matrixtable::kRows> m_Slider{};
  std::array<CNumEdit*, matrixtable::kRows> m_Edit{};
  std::array<CBitButton*, matrixtable::kRows> m_Switch{};
  bool m_skinCurrent = false;
  bool m_skinApplied = false;
};
