// The phase panel of one output: polarity (0 or 180 degrees), a bass phase
// shifter and its frequency, each with a waveform picture. The phase angle
// lives in the output's limiter attack value and the frequency in its
// release value; every change goes to the output at once (no OK step).
// Each strip holds one; nothing opens it yet. Enter and Escape never close
// it. UI thread only.
#pragma once

#include <QDialog>
#include <QString>

class CBitButton;
class CBitmapSlider;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;

class CPhaseSettingDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 1137;
  static constexpr int kWidth = 720, kHeight = 360;
  static constexpr int kIdPolarity = 2819, kIdPhaseField = 2806, kIdFreqField = 2807, kIdPhaseSpin = 2848,
                       kIdFreqSpin = 2849, kIdPhaseSlider = 2850, kIdPolarityPicture = 2853, kIdFreqSlider = 2854;

  explicit CPhaseSettingDlg(QWidget* parent = nullptr);

  void SetChannel(int index, CKTV_OutData* out, const QString& name = QString());
  void OnInitDialog();
  void RefreshFromOutput();

  // Handlers.
  void OnPolarity();
  void OnPhaseChanged(int value);
  void OnFreqChanged(int value);
  int OnSliderChanged(int ctrlId);

  CBitButton* PolarityButton() const { return m_btnPolarity; }
  CBitmapSlider* PolarityPicture() const { return m_polarityPicture; }
  CBitmapSlider* Slider(int id) const;
  CNumEdit* Field(int id) const;
  CNumSpin* Spin(int id) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void OnPaint();
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void ShowPolarity(int polarity);
  void ShowPhase(int value);
  void ShowFreq(int value);

  CBitmapSlider* m_sliderFreq = nullptr;
  CBitmapSlider* m_polarityPicture = nullptr;
  CBitmapSlider* m_sliderPhase = nullptr;
  CNumSpin* m_spinFreq = nullptr;
  CNumSpin* m_spinPhase = nullptr;
  CNumEdit* m_editFreq = nullptr;
  CNumEdit* m_editPhase = nullptr;
  CBitButton* m_btnPolarity = nullptr;
  int m_nIndex = 0;
  CKTV_OutData* m_pOut = nullptr;
  QString m_name;
};
