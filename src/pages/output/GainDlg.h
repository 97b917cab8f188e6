// The master-volume panel left of the strips: a slider and field for the
// master level (0..66, shown as OFF, -59dB .. 6dB), the master on/mute
// button (checked while muted) and the hidden delay-unit selector and page
// button. Apart from the master-on byte of system block 5, which it writes
// itself, it only reports to the view. Without an owner it does nothing.
//
// UI thread only.
#pragma once

#include <QWidget>

class CBitButton;
class CBitmapSlider;
class CComBoxBtn;
class CNumEdit;
class CNumSpin;
class IOutputPageOwner;

class CGainDlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPanelId = 737;

  explicit CGainDlg(QWidget* parent = nullptr);

  void SetOwner(IOutputPageOwner* owner) { m_pOwner = owner; }

  void SetBackBitmap(unsigned id) { m_backId = id; }
  void SetUnitSelectorBitmaps(unsigned a, unsigned b);
  void AddUnitItem(const QString& text);
  void SetUnitSel(int i);
  int GetUnitSel() const;
  void ResetUnitItems();
  int GetVolume() const;
  void SetVolume(int v);
  void SetSliderBitmaps(unsigned channel, unsigned active);
  void SetSliderThumb(unsigned thumb, unsigned active);
  void SetSliderThumbMask(unsigned id);
  void SetSliderRange(int min, int max, bool redraw);
  void ApplyLanguage();

  int OnSliderMoving(int id, int pos);
  int OnSliderReleased(int id, int pos);
  void OnVolumeChanged();
  void OnMasterOn();
  void OnUnitChosen(int index);
  void OnPageButton();

  CNumEdit* VolumeEdit() const { return m_editVolume; }
  CBitmapSlider* VolumeSlider() const { return m_sliderVolume; }
  CBitButton* MasterButton() const { return m_btnMasterOn; }
  CBitButton* PageButton() const { return m_btnPage; }
  CComBoxBtn* UnitSelector() const { return m_selUnit; }
  // The background it paints now.
  unsigned ShownBackground() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void OnPaint(const QRegion& region);

 private:
  void Post(unsigned message, int value);

  IOutputPageOwner* m_pOwner = nullptr;
  CBitButton* m_btnMasterOn = nullptr;
  CBitButton* m_btnPage = nullptr;
  CNumEdit* m_editVolume = nullptr;
  CNumSpin* m_spinVolume = nullptr;
  CBitmapSlider* m_sliderVolume = nullptr;
  CComBoxBtn* m_selUnit = nullptr;
  unsigned m_backId = 739;
};
