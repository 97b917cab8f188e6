// The connector panel of the input page: the picture of the device's input
// connectors (PNG 654, 860 x 175, with alpha) and a picture button over
// each connector. Which buttons stand over the AUX connectors follows the
// AUX Mode; the current source's button stays pressed. A click reports the
// button's source to the page as a queued signal (the page changes the
// source and marks it again); the panel changes no data itself.
//
// Qt composes the panel over the page's live background, so no copy of the
// page's pixels is kept. UI thread only.
#pragma once

#include <QWidget>
#include <map>

class CBtnPng;

class CInMode_Dlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 653;
  static constexpr unsigned kPicture = 654;

  explicit CInMode_Dlg(QWidget* parent = nullptr);
  ~CInMode_Dlg() override;

  // AUX buttons shown and hidden by g_AuxMode (another mode: nothing).
  void ShowModeButtons();
  // Every button of the mode released, then the current source's pressed.
  void MarkCurrentSource();
  void ReleaseAllButtons();
  void ReleaseSourceButton();
  // Repaints the buttons after a language change.
  void InvalidateButtons();
  void ShowPhoneButton(int nCmdShow);
  void ShowSpdifButton(int nCmdShow);

  CBtnPng* Button(int id) const;

 signals:
  // WM_USER+401: the clicked button's source.
  void sourceClicked(int source);

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void OnPaint();

 private:
  void OnInitDialog();
  void SkinButtons();
  void OnButtonClicked(int id);

  std::map<int, CBtnPng*> m_buttons;
};
