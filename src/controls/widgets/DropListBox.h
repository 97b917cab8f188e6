// The list inside a drop-down popup: every item an outlined cell on a dark
// blue-grey face with white text, the item under the pointer (or moved to by
// Up/Down) in teal, group headers in bold with a rule after them. The
// highlight is only a pointer: an item is chosen by a click that started in
// the list, or by Enter, never by the release of the click that opened it.
#pragma once

#include <QFont>
#include <QWidget>

#include "controls/widgets/WinDefs.h"
#include "controls/widgets/core/DropListModel.h"

class QScrollBar;

class CDropListBox : public QWidget {
  Q_OBJECT
 public:
  explicit CDropListBox(DropListModel* model, QWidget* parent = nullptr);

  // Only the first font counts; it sets the item height to its cell height.
  void SetFont(const QFont& font, int cellHeight);
  int ItemHeight() const { return m_itemHeight; }
  void SetColors(COLORREF face);
  void SetHighlightColor(COLORREF colour);

  // The highlighted item (the pointer's), -1 for none.
  int Highlight() const { return m_highlight; }
  void SetHighlight(int index);
  // Starts an open: the committed item highlighted and in view, no press yet.
  void Open();
  int ItemAt(QPoint pos) const;
  QRect ItemRect(int index) const;
  bool HasScrollBar() const;
  void Relayout();

 signals:
  void chosen(int index);
  void cancelled();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  // The row's face and outline, or (text) its name over them.
  void DrawItem(QPainter& p, int index, bool text);

 private:
  void EnsureVisible(int index);
  int Top() const;

  DropListModel* m_model;
  QScrollBar* m_scroll;
  QFont m_font;
  QFont m_boldFont;
  bool m_fontSet = false;
  int m_itemHeight = 16;
  QColor m_face{27, 34, 50};
  QColor m_frame{27, 34, 50};
  QColor m_highlightFace{13, 133, 138};
  int m_highlight = -1;
  bool m_pressInside = false;
};
