// The program's one window: frameless, fixed at 1282 x 732 pixels, its outer
// 2-pixel ring clipped away, holding the main form view. It keeps the window
// at the screen's top-left corner when the screen changes and hands its
// close to the view's shut-down handler. UI thread only.
#pragma once

#include <QRect>
#include <QWidget>

class CTarvexView;
class QScreen;

class CMainFrame : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1282;
  static constexpr int kHeight = 732;
  // The visible part: everything but the outer 2 pixels.
  static QRect MaskRect() { return QRect(2, 2, kWidth - 4, kHeight - 4); }

  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Takes the view as the frame's only child, at the frame's origin.
  void SetView(CTarvexView* view);
  CTarvexView* View() const { return m_view; }

  // The size handler: the clip outline again, the title when shown.
  void OnSize();
  // The screen's resolution changed: back to its top-left corner.
  void OnDisplayChange();
  // Commands 8000, 8001 and 32774 would open a second form on a document
  // template the program never makes; nothing sends them. They are taken
  // and change nothing, so the one form stays. True for those ids.
  bool OnCommand(int id);
  static constexpr int kCmdGraphMode1 = 8000;
  static constexpr int kCmdGraphMode2 = 8001;
  static constexpr int kCmdCaptionView = 32774;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void WatchScreen(QScreen* screen);
  CTarvexView* m_view = nullptr;
  QScreen* m_screen = nullptr;
};
