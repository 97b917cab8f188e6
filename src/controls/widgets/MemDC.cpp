#include "controls/widgets/MemDC.h"

#include <QPaintDevice>
#include <cassert>

#include "res/PixelRatio.h"

CMemDC::CMemDC(QPainter* target, const QRect* rect, bool copyBackground) : m_targetDC(target) {
  Begin(rect, copyBackground, Mode::Rect);
}

CMemDC::CMemDC(QPainter* target, Mode mode) : m_targetDC(target) { Begin(nullptr, false, mode); }

QRect CMemDC::TargetClipBox(QPainter* target) {
  QPaintDevice* dev = target->device();
  QRect box;
  if (dev) {
    // The device in logical units of the target (a widget counts logical
    // pixels; a picture counts device ones).
    const qreal ratio =
        dev->devType() == QInternal::Widget ? 1 : std::max<qreal>(1, dev->devicePixelRatioF());
    const QRect devRect(0, 0, qRound(dev->width() / ratio), qRound(dev->height() / ratio));
    box = target->transform().isInvertible()
              ? target->transform().inverted().mapRect(devRect)
              : devRect;
  }
  if (target->hasClipping()) box = box.intersected(target->clipBoundingRect().toAlignedRect());
  return box;
}

void CMemDC::Begin(const QRect* rect, bool copyBackground, Mode mode) {
  assert(m_targetDC && m_targetDC->isActive());
  if (!m_targetDC || !m_targetDC->isActive()) {
    m_done = true;
    m_isOffscreen = false;
    return;
  }
  QPaintDevice* dev = m_targetDC->device();
  // Printers and recorded pictures take vector drawing: no bitmap in between.
  m_isOffscreen = !(dev && (dev->devType() == QInternal::Printer || dev->devType() == QInternal::Picture));
  m_drawRect = rect ? rect->normalized() : TargetClipBox(m_targetDC);

  if (!m_isOffscreen) {
    begin(&m_printPicture);
    setTransform(m_targetDC->transform());
    setFont(m_targetDC->font());
    return;
  }
  m_keepMapping = mode == Mode::Rect;
  const bool keepMapping = m_keepMapping;
  m_deviceRect = keepMapping ? m_targetDC->transform().mapRect(m_drawRect) : m_drawRect;
  // As dense as the target: a picture with fewer pixels would be blown up
  // when copied onto a screen the desktop scales.
  m_offscreenBitmap = pixelratio::Canvas(
      QSize(std::max(1, m_deviceRect.width()), std::max(1, m_deviceRect.height())),
      pixelratio::Of(*m_targetDC));
  begin(&m_offscreenBitmap);
  QTransform t = QTransform::fromTranslate(-m_deviceRect.left(), -m_deviceRect.top());
  if (keepMapping) t = m_targetDC->transform() * t;
  setTransform(t);
  setFont(m_targetDC->font());
  setPen(m_targetDC->pen());
  setBackground(m_targetDC->background());
  if (mode == Mode::Rect && !copyBackground) fillRect(m_drawRect, m_targetDC->background().color());
}

void CMemDC::Flush() {
  if (m_done) return;
  m_done = true;
  end();
  if (!m_isOffscreen) {
    m_targetDC->save();
    m_targetDC->resetTransform();
    m_targetDC->drawPicture(0, 0, m_printPicture);
    m_targetDC->restore();
    return;
  }
  m_targetDC->save();
  if (!m_keepMapping) {
    // No mapping was taken over: the bitmap is in the target's logical units.
    m_targetDC->drawPixmap(m_drawRect.topLeft(), m_offscreenBitmap);
  } else {
    m_targetDC->resetTransform();
    m_targetDC->drawPixmap(m_deviceRect.topLeft(), m_offscreenBitmap);
  }
  m_targetDC->restore();
}

// After a flush the picture is already on the target; a second copy would
// bring nothing, so it is skipped.
CMemDC::~CMemDC() { Flush(); }
