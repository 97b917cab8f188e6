// The lock notice page: one picture per language over the page area. The
// view creates it hidden and keeps it so.
#pragma once

#include <QWidget>

class CEncryption : public QWidget {
  Q_OBJECT

 public:
  explicit CEncryption(QWidget* parent = nullptr);

  static constexpr int kChineseFace = 1135;
  static constexpr int kEnglishFace = 1136;
  // The face the page shows in the current language.
  static int CurrentFace();

  void OnPaint();

 protected:
  void paintEvent(QPaintEvent* e) override;  // OnPaint; nothing is erased first
};
