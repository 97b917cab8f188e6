// A second form the shell carries but never opens: two skinned buttons that
// ask the main window for graph mode 1 (command 8000) and 2 (8001), over a
// picture drawn at the top-left corner that nothing loads, so the form shows
// only its background and its buttons. Only the main window's command 32774
// would open it, and nothing sends that. UI thread only.
#pragma once

#include <QPixmap>
#include <QWidget>

class CxSkinButton;

class CCaptionView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kIdGraphMode1 = 1781;
  static constexpr int kIdGraphMode2 = 1837;
  static constexpr int kCmdGraphMode1 = 8000;
  static constexpr int kCmdGraphMode2 = 8001;

  explicit CCaptionView(QWidget* parent = nullptr);
  ~CCaptionView() override;

  // The button's command goes to the main window.
  void OnGraphMode1();
  void OnGraphMode2();
  // Copies the picture, when there is one, to the top-left corner.
  void OnPaint();

  // The picture the form would show; null until someone sets one.
  void SetBitmap(const QPixmap& bitmap);
  const QPixmap& Bitmap() const { return m_bitmap; }

  CxSkinButton* GraphMode1Button() const { return m_graphMode1; }
  CxSkinButton* GraphMode2Button() const { return m_graphMode2; }

 signals:
  // A command for the main window (its OnCommand takes it).
  void command(int id);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  CxSkinButton* m_graphMode1 = nullptr;
  CxSkinButton* m_graphMode2 = nullptr;
  QPixmap m_bitmap;
};
