// Popup menu whose owner-drawn items are plain coloured rectangles of a fixed
// size: 150 pixels wide and as high as an ordinary item, light blue-grey with
// a dark blue frame under the highlight, the menu colour otherwise. They draw
// no text but keep it as their accessible name; keys and activation are the
// menu's own, as for its ordinary string items.
#pragma once

#include <QMenu>
#include <QString>

// Item flags of AppendMenu.
constexpr unsigned MF_STRING = 0x0, MF_OWNERDRAW = 0x100, MF_SEPARATOR = 0x800;

class CColorMenu : public QMenu {
  Q_OBJECT
 public:
  explicit CColorMenu(QWidget* parent = nullptr);
  ~CColorMenu() override;

  bool AppendMenu(unsigned flags, int id = 0, const QString& text = QString());
  // Shows the menu at a screen point until the user chooses or dismisses it;
  // the chosen item's id, 0 when dismissed.
  int TrackPopupMenu(const QPoint& global);
  QAction* FindItem(int id) const;
  // Height of an ordinary string item of this menu.
  int OrdinaryItemHeight() const;

  static constexpr int kOwnerDrawWidth = 150;
};
