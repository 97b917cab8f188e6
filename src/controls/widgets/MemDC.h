// Off-screen drawing context: a painter over a pixmap that stands in for a
// target painter and puts its picture on the target in one copy when it is
// flushed or destroyed, so controls redrawn on every mouse move never flicker.
// Callers draw in the target's own logical coordinates.
#pragma once

#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QRect>

class CMemDC : public QPainter {
 public:
  // rect null: the target's clip box. copyBackground: areas left undrawn keep
  // the target's picture; otherwise they show the target's background colour.
  CMemDC(QPainter* target, const QRect* rect = nullptr, bool copyBackground = false);
  ~CMemDC();
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  // Puts the picture on the target now; later drawing no longer reaches it.
  void Flush();

  CMemDC* operator->() { return this; }
  operator CMemDC*() { return this; }

  bool IsOffscreen() const { return m_isOffscreen; }
  QRect DrawRect() const { return m_drawRect; }

 protected:
  enum class Mode { Rect, ClipBoxNoFill };
  CMemDC(QPainter* target, Mode mode);

 private:
  void Begin(const QRect* rect, bool copyBackground, Mode mode);
  static QRect TargetClipBox(QPainter* target);

  QPixmap m_offscreenBitmap;
  QPicture m_printPicture;  // printing: the drawing is replayed onto the printer
  QPainter* m_targetDC = nullptr;
  QRect m_drawRect;
  QRect m_deviceRect;
  bool m_isOffscreen = true;
  bool m_keepMapping = true;
  bool m_done = false;
};
