// Drop-down button that paints its own face: a framed rectangle in a face
// colour (another one while the pointer is over it), the chosen item's text
// and a small filled down-pointing triangle. It opens the same popup list as
// the skinned drop-down button, always below itself; the popup's own grab
// takes the place of a mouse capture, so a click anywhere outside closes it.
#pragma once

#include <QAbstractButton>
#include <QFont>

#include "controls/widgets/HoverTracker.h"
#include "controls/widgets/WinDefs.h"
#include "controls/widgets/core/DropListModel.h"

class CDropWnd;

class CDropBtn : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CDropBtn(QWidget* parent = nullptr);
  ~CDropBtn() override;

  // face == 0xFFFFFFFF gives the default face pair; ink == 0xFFFFFFFF green;
  // font null gives the button its own Arial of cell height 15. Creates the
  // popup; false when it cannot.
  bool Init(int notifyId, COLORREF face, COLORREF hoverFace, COLORREF ink, QFont* font);

  int AddString(const QString& text);
  int InsertString(int index, const QString& text);
  void ResetContent();
  int GetCount() const { return m_model.Count(); }
  int GetCurSel() const { return m_model.GetCurSel(); }
  // Commits an item silently.
  void SetCurSel(int index);
  void SetShowChoiceAsText(bool on) { m_showChoice = on; }

  void ShowDropList();
  bool IsDropListOpen() const;
  CDropWnd* DropWnd() const { return m_drop; }
  bool GetHover() const { return m_tracker.Hover(); }
  int NotifyId() const { return m_notifyId; }
  QColor FaceColor() const { return m_tracker.Hover() ? m_hoverFace : m_face; }
  QColor InkColor() const { return m_ink; }

  static constexpr COLORREF kDefault = 0xFFFFFFFFu;
  static constexpr int kMaxListHeight = 100;

 signals:
  // Posted: the user chose an item.
  void chosen(int notifyId, int index);

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent*) override {}
  void focusInEvent(QFocusEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;

  void OnPaint();
  void DrawItem(QPainter& p);
  void OnLButtonDown();
  void OnChoice(int index);

 private:
  void CloseDropList();

  CHoverTracker m_tracker;
  DropListModel m_model;
  CDropWnd* m_drop = nullptr;
  QFont m_font;
  QColor m_face{255, 217, 205};
  QColor m_hoverFace{233, 229, 255};
  QColor m_ink{0, 255, 0};
  int m_listWidth = 0;
  int m_notifyId = 0;
  bool m_showChoice = true;
};
