// A small top-most window that shows a cell's whole text over the cell when
// the text does not fit, and gets out of the way at once: a key, a click or
// the pointer leaving its hover rectangle hides it and passes the event on
// to the window beneath (the grid).
#pragma once

#include <QPointer>
#include <QWidget>

class CTitleTip : public QWidget {
  Q_OBJECT
 public:
  CTitleTip();

  // `parent` is the window whose client coordinates Show takes.
  bool Create(QWidget* parent);
  // titleRect and hover in the parent's client coordinates; a null hover
  // is the title rectangle, a null font the parent's.
  void Show(const QRect& titleRect, const QString& text, int xOffset, const QRect* hover = nullptr,
            const QFont* font = nullptr);
  void Hide();

  void OnMouseMove(const QPoint& pos);
  void OnPaint();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QPointer<QWidget> m_parent;
  QRect m_hover;  // parent's client coordinates
  QString m_text;
};
