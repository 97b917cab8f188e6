// Fader drawn from skin faces: a channel (track), an optional active channel
// shown on one side of the thumb, and a thumb with an optional active face,
// each drawn opaque or through a colour-key mask. Pages go through a value
// mode (SetModeValue / GetModeValue); the filter model moves it as its owner
// slider. While dragged it reports the position at most once per 50 ms tick
// (moving) and once more on release (released); both are queued and carry the
// position at the time they were posted.
#pragma once

#include <QBitmap>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <memory>

#include "controls/widgets/HoverTracker.h"
#include "controls/widgets/SliderBuddy.h"
#include "controls/widgets/WinDefs.h"
#include "controls/widgets/core/SliderGeometry.h"
#include "model/OwnerSlider.h"

class CBitmapSlider : public QWidget, public COwnerSlider {
  Q_OBJECT
 public:
  explicit CBitmapSlider(QWidget* parent = nullptr);
  ~CBitmapSlider() override;

  // The minimum is always 0.
  void SetRange(int min, int max, bool redraw = false);
  void SetRangeMax(int max, bool redraw = false);
  void SetRangeMin(int min, bool redraw = false);
  int GetRangeMax() const { return m_max; }
  void SetValueMode(int mode) { m_valueMode = mode; }
  int GetValueMode() const { return m_valueMode; }
  // COwnerSlider: stores the position of a device value (unclamped) and
  // repaints at once.
  void SetModeValue(int value) override;
  int GetModeValue() const;
  void SetFrequency(int hz) override;
  int GetFrequency() const;
  int GetReversedPos() const { return m_max - m_pos; }
  void SetReversedPos(int v);
  int SetPageSize(int page);
  void SetMargin(int left, int top, int right, int bottom);
  void SetMarginLeft(int v);
  void SetMarginTop(int v);
  void SetMarginRight(int v);
  void SetMarginBottom(int v);
  void SetVertical(bool vertical);
  void Enable(bool enable);
  bool IsSliderEnabled() const { return m_enabled; }
  // colour: 0x00BBGGRR key, or 0xFF000000 for the colour of pixel (x, y).
  bool SetBitmapChannel(unsigned channelId, unsigned activeId, bool transparent = false,
                        COLORREF colour = 0xFF000000, int pixelX = 0, int pixelY = 0);
  bool SetBitmapThumb(unsigned thumbId, unsigned activeId, bool transparent = false,
                      COLORREF colour = 0xFF000000, int pixelX = 0, int pixelY = 0);
  // The disabled thumb; its top-left pixel keys its mask, which then serves
  // every thumb face.
  void SetThumbMask(unsigned id);
  void SetBuddyEdit(CSliderBuddy* buddy);
  void SetActiveLook(bool on);
  bool GetActiveLook() const { return m_activeLook; }
  void EnableHoverNotify(bool on) { m_tracker.EnableNotify(on); }
  void SetDrawFocusMark(bool on, bool redraw = false);
  // Takes the focus and lights up, as a page asks it to.
  void OnTakeFocus();

  // State for the pages' neighbours and the tests.
  int GetPos() const { return m_pos; }
  bool IsDragging() const { return m_dragging; }
  bool IsMoveTimerRunning() const { return m_moveTimer != 0; }
  bool ChannelLoaded() const { return m_channelLoaded; }
  bool ThumbLoaded() const { return m_thumbLoaded; }
  int ThumbLoadCount() const { return m_thumbLoads; }
  // Centre pixel of the thumb along the axis, and its rectangle.
  int ThumbPixel() const { return Geo().PosToPixel(m_pos); }
  QRect ThumbRect() const;
  // The channel's groove, which the thumb should sit centred on.
  QRect GrooveRect() const;
  // Whether a paint now draws a thumb (a disabled slider draws its disabled
  // face, when it has one).
  bool DrawsThumb() const { return (m_enabled && m_thumbLoaded) || !m_disabledThumb.image.isNull(); }
  const SliderGeometry& Geometry() const { return Geo(); }

  void OnTimer(int id);
  static constexpr int kMoveTimer = 5;

 signals:
  void moving(int ctrlId, int pos);
  void released(int ctrlId, int pos);
  // Direct, at the end of a press while enabled (the static's click).
  void clicked(int ctrlId);
  void hoverPosition(unsigned keyFlags, int ctrlId);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  void OnPaint();
  void OnLButtonDown(QPoint pos);
  void OnMouseMove(QPoint pos, unsigned keyFlags);
  void OnLButtonUp();
  void OnMouseWheel(int delta);
  bool OnKeyDown(int key);
  void OnSetFocus();
  void OnKillFocus();
  void OnSetCursor();

 private:
  struct Face {
    QPixmap image;   // as loaded
    QPixmap keyed;   // through its mask, when drawn transparent
    QBitmap mask;
  };
  void SetPos(int pos);
  void RepaintNow();
  void PostMoving();
  void PostReleased();
  void StopMoveTimer();
  void Rekey(Face& f, const QBitmap& mask);
  static bool LoadFace(unsigned id, Face& f, bool transparent, COLORREF colour, int x, int y);
  void DrawFace(QPainter& p, const Face& f, bool transparent, const QRect& target,
                const QRect& source) const;
  int AxisCoord(QPoint p) const { return m_geo.vertical ? p.y() : p.x(); }
  // The geometry, its channel the client area while no channel is loaded.
  const SliderGeometry& Geo() const;

  std::weak_ptr<CSliderBuddy*> m_buddy;
  int m_valueMode = 0;
  // Cursor and hover notices only: the slider has no hover look.
  CHoverTracker m_tracker{this};
  int m_max = 100;
  int m_pos = 0;
  int m_page = 13;
  mutable SliderGeometry m_geo;
  int m_dragOffset = 0;
  bool m_moved = false;
  bool m_hasActiveChannel = false;
  bool m_hasActiveThumb = false;
  bool m_channelTransparent = false;
  bool m_thumbTransparent = false;
  bool m_thumbLoaded = false;
  bool m_channelLoaded = false;
  bool m_dragging = false;
  bool m_pressed = false;  // a press while enabled, waiting for its release
  bool m_activeLook = false;
  bool m_drawFocusMark = true;
  bool m_enabled = true;
  Face m_channel, m_activeChannel, m_thumb, m_activeThumb, m_disabledThumb;
  unsigned m_thumbId = static_cast<unsigned>(-1);
  int m_thumbLoads = 0;
  int m_wheelAccum = 0;
  int m_moveTimer = 0;  // Qt id of timer 5
};
