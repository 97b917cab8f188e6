// A row of tabs above a page area, holding the pages as child widgets. Draw
// type 0 leaves the tabs to the Qt style; 1 lets the style draw the frame and
// a derived class each tab; 2 has a derived class paint the whole control:
// the main border, every other tab from the last to the first, then the
// current tab grown by two pixels up and down so it overlaps its neighbours.
// The pointer shows the hand over a tab that can be chosen.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

#include "controls/widgets/HoverTracker.h"
#include "controls/widgets/WinDefs.h"

class QPainter;

class CBaseTabCtrl : public QWidget {
  Q_OBJECT
 public:
  // What one draw call is about: the tab (-1 for the whole control), whether
  // it is drawn as the selected one, and its rectangle.
  struct DrawRecord {
    QPainter* dc = nullptr;
    int item = -1;
    bool selected = false;
    QRect rect;
  };
  static constexpr COLORREF kSystemFace = 0xFFFFFFFFu;  // "-1": the button face

  CBaseTabCtrl(int drawType, QWidget* parent = nullptr);
  ~CBaseTabCtrl() override;

  void SetBkgndColor(COLORREF colour);
  COLORREF GetBkgndColor() const { return m_background; }
  // Types outside 0..2 are refused and change nothing.
  bool EnableDraw(int type);
  int GetDrawType() const { return m_drawType; }

  int InsertItem(int index, const QString& text, int image = -1);
  bool DeleteItem(int index);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_tabs.size()); }
  QString GetItemText(int index) const;
  int GetCurSel() const { return m_cur; }
  // Returns the previous current tab; -1 leaves no tab current.
  int SetCurSel(int index);
  void SetImageList(const std::vector<QPixmap>& images);
  bool HasImageList() const { return !m_images.empty(); }
  const QPixmap* Image(int index) const;

  // Tab rectangles in client coordinates; the row is 0 high without tabs.
  QRect GetItemRect(int index) const;
  int RowHeight() const;
  // The tab under a point, tested from the last to the first; -1 for none.
  int HitTest(QPoint pos) const;
  // The page area below the tab row, where the holder places its pages.
  QRect PageRect() const;
  // The colour around the tabs (the button face for kSystemFace).
  QColor BackgroundColor() const;
  bool ShowsHand() const { return m_tracker.HandCursor(); }

  virtual COLORREF GetTabColor(bool selected) const;
  virtual COLORREF GetTabTextColor(bool selected) const;

 signals:
  // The user chose another tab.
  void selChange(int index);

 protected:
  // A derived class supplies the look.
  virtual void DrawItem(DrawRecord& rec) = 0;
  virtual void DrawMainBorder(DrawRecord& rec) = 0;
  virtual void DrawItemBorder(DrawRecord& rec) = 0;

  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

  void OnPaint();
  void OnEraseBkgnd(QPainter& p);
  void OnMouseMove(QPoint pos);

 private:
  struct Tab {
    QString text;
    int image = -1;
  };
  void PaintStyled(QPainter& p);

  COLORREF m_background = kSystemFace;
  int m_drawType = 0;
  CHoverTracker m_tracker;
  std::vector<Tab> m_tabs;
  std::vector<QPixmap> m_images;
  int m_cur = -1;
};
