// The network dialog's Mixer-source box: a left click does not open its own
// list but asks its dialog to show the Mixer-source popup (command 2729).
//
// UI thread only.
#pragma once

#include <QComboBox>

class CAdv_ComBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;

 signals:
  void command(int ctrlId);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void showPopup() override {}
  void OnLButtonDown();
};
