// What the eye checks on a fader as drawn: no pixel of the skin's key
// colour, the fader whole inside the widget that frames it, and its thumb
// clear of the channel's frame and centred on the groove, the groove found
// in the drawn pixels. Pictures are read at their device pixel ratio; every
// finding is a sentence for the failure message.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cmath>
#include <string>
#include <vector>

#include "controls/widgets/BitmapSlider.h"

namespace faderlook {

// The colour the skin keys out of every thumb face.
inline constexpr QRgb kKey = 0xFF00FF;

inline int KeyPixels(const QImage& img) {
  const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) n += (line[x] & 0xFFFFFF) == kKey;
  }
  return n;
}

// Centre (logical pixels, continuous) of the groove across the axis, read
// from the slider's own picture at the far end from its thumb: the longest
// run of pixels that differ from the channel's fill just inside its frame.
// NaN when no groove is drawn there.
inline double GrooveAxis(const CBitmapSlider& s, const QImage& grab) {
  const qreal ratio = grab.devicePixelRatio() > 0 ? grab.devicePixelRatio() : 1;
  const bool vertical = s.Geometry().vertical;
  const QRect thumb = s.ThumbRect();
  const int length = vertical ? s.height() : s.width();
  const int thumbMid = vertical ? thumb.center().y() : thumb.center().x();
  // A line across the axis a quarter of the way in from the far end.
  const int along = thumbMid > length / 2 ? length / 4 : length * 3 / 4;
  const int across = vertical ? s.width() : s.height();
  const int lastDevice = int(across * ratio) - 1;
  auto devicePixel = [&](int d) {
    const int x = vertical ? d : int(along * ratio), y = vertical ? int(along * ratio) : d;
    return grab.pixel(x, y) & 0xFFFFFF;
  };
  const QRgb fill = devicePixel(int(ratio));
  int best = 0, bestStart = -1, run = 0;
  for (int d = int(ratio) + 1; d < lastDevice; ++d) {
    run = devicePixel(d) != fill ? run + 1 : 0;
    if (run > best) {
      best = run;
      bestStart = d - run + 1;
    }
  }
  if (bestStart < 0) return std::nan("");
  return (bestStart + best / 2.0) / ratio;
}

// The findings for one slider at its present position, framed by `frame`
// (its parent or a column it lies in). `name` leads each sentence.
inline std::vector<std::string> Faults(const CBitmapSlider& s, const QWidget& frame,
                                       const std::string& name) {
  std::vector<std::string> out;
  const QRect inFrame(s.mapTo(&frame, QPoint(0, 0)), s.size());
  if (!frame.rect().contains(inFrame)) out.push_back(name + ": the fader runs out of its frame");
  const QRect thumb = s.ThumbRect();
  if (!s.ThumbLoaded()) return out;
  if (!s.rect().adjusted(1, 1, -1, -1).contains(thumb))
    out.push_back(name + ": the thumb covers the channel's edge at " + std::to_string(s.GetPos()));
  if (!frame.rect().contains(thumb.translated(inFrame.topLeft())))
    out.push_back(name + ": the thumb is cut by its frame at " + std::to_string(s.GetPos()));
  const QImage grab = const_cast<CBitmapSlider&>(s).grab().toImage();
  const double groove = GrooveAxis(s, grab);
  const bool vertical = s.Geometry().vertical;
  const double centre =
      vertical ? thumb.left() + thumb.width() / 2.0 : thumb.top() + thumb.height() / 2.0;
  if (std::isnan(groove))
    out.push_back(name + ": no groove drawn");
  else if (std::abs(centre - groove) > 1.0)
    out.push_back(name + ": the thumb's centre " + std::to_string(centre) +
                  " is off the groove's " + std::to_string(groove) + " at " +
                  std::to_string(s.GetPos()));
  return out;
}

}  // namespace faderlook
