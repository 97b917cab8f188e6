// One output's strip on the delay page: the delay at once in milliseconds,
// centimetres and inches and on a vertical slider, step buttons, the label
// that selects the output and the group buttons A..D. Its edits go to the
// page's DelayPageLogic; it shows what the logic tells it.
// UI thread only.
#pragma once

#include <QWidget>

class CBitButton;
class CBitmapSlider;
class CNumEdit;
class CNumSpin;
class DelayPageLogic;

class CDelayRoute : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 1225;
  static constexpr int kWidth = 104, kHeight = 201;
  static constexpr int kIdGroupA = 2819, kIdSelect = 2823, kIdStepUp = 2826, kIdStepDown = 2827;
  static constexpr int kIdMsSpin = 2894, kIdCmSpin = 2893, kIdInchSpin = 2892;
  static constexpr int kIdMsField = 2882, kIdCmField = 2886, kIdInchField = 2890, kIdSlider = 2897;

  CDelayRoute(int index, DelayPageLogic& logic, QWidget* parent);

  // Faces, slider and units; once the strip exists.
  void Init();
  void SetLabelBitmaps(unsigned normal, unsigned hover, unsigned selected);
  void LoadDelay(int code);
  // The fields (and the slider unless it is the source) show `code`.
  void ShowDelay(int code, bool slider);
  void SetSelected(bool on);
  bool IsSelected() const;
  void ShowGroup(int group);

  // Handlers.
  void OnStepUp();
  void OnStepDown();
  void OnGroupButton(int group);
  void OnSelect();
  void OnMsChanged();
  void OnCmChanged();
  void OnInchChanged();
  int OnSliderChanging(int ctrlId);
  // A field that has typed text commits it now.
  void CommitTypedText();

  int Index() const { return m_nIndex; }
  CNumEdit* Field(int id) const;
  CNumSpin* Spin(int fieldId) const;
  CBitmapSlider* Slider() const { return m_slider; }
  CBitButton* Button(int id) const;

 signals:
  // Tab, Left, Right or Enter in field `fieldId`: 37 back, 39 on.
  void navigate(int index, int fieldId, int key);

 protected:
  void paintEvent(QPaintEvent*) override;
  void OnPaint(const QRegion& region);
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void OnFieldChanged(int fieldId);

  DelayPageLogic& m_logic;
  int m_nIndex = 0;
  CBitButton* m_btnGroup[4] = {};
  CBitButton* m_btnSelect = nullptr;
  CBitButton* m_btnStepUp = nullptr;
  CBitButton* m_btnStepDown = nullptr;
  CNumEdit* m_editMs = nullptr;
  CNumEdit* m_editCm = nullptr;
  CNumEdit* m_editInch = nullptr;
  CNumSpin* m_spinMs = nullptr;
  CNumSpin* m_spinCm = nullptr;
  CNumSpin* m_spinInch = nullptr;
  CBitmapSlider* m_slider = nullptr;
};
