// The popup a drop-down button opens: a top-level Qt::Popup frame filled by
// its list. Qt's popup grab stands in for a mouse capture, so the popup
// closes on a click outside it (its button included), on Esc and on losing
// activation, and leaves neither grab nor active popup behind. A click on the
// button that closes it is not replayed to the button, so it does not reopen.
#pragma once

#include <QPointer>
#include <QWidget>

#include "controls/widgets/DropListBox.h"

class CDropWnd : public QWidget {
  Q_OBJECT
 public:
  // owner: the button that opens the popup and hears of the choice.
  CDropWnd(QWidget* owner, DropListModel* model);

  CDropListBox* List() const { return m_list; }
  // Shows the popup at a screen rectangle, highlighting the committed item.
  void Open(const QRect& screenRect);
  // Opens below the button (above it, when allowed and there is no room
  // below) within the work area of the button's screen: listWidth wide (the
  // button's width when 0 or less), tall enough for itemCount items up to
  // maxHeight.
  void OpenFor(QWidget& button, int listWidth, int itemCount, int maxHeight, bool mayOpenAbove);
  bool IsOpen() const { return isVisible(); }

 signals:
  // Direct, after the popup has closed.
  void chosen(int index);
  void closed();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void OnChoice(int index);

  QPointer<QWidget> m_owner;
  CDropListBox* m_list;
};
