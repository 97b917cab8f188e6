// What a widget paints, as a list instead of pixels: a paint device whose
// engine records every text item (its text, font, place, transform and clip)
// and every picture drawn (its cache key, source and target), so a test can
// measure the ink of each text against the box it lands in without guessing
// where the text came from. Skin faces are pictures with their caption drawn
// in: the recorder looks each picture up among the manifest's faces and
// records the caption's own text items, mapped onto the widget.
// GUI thread only.
#pragma once

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <memory>
#include <vector>

class QWidget;
class TextPaintEngine;

namespace textfit {

struct PaintedText {
  QString text;
  QFont font;
  // The text's ink in the widget's own pixels (what the text covers when
  // nothing clips it).
  QRectF ink;
  // The box the text may show in, in the widget's pixels: the painter's
  // clip within the widget, or the face the caption is drawn on.
  QRectF box;
  // Pixels per font pixel on the widget (a scaled painter or face).
  double scale = 1;
  // Drawn as part of a skin face rather than by the widget itself.
  bool caption = false;
  // The pen the text is drawn with.
  QColor pen;
};

// The widget alone (no children, no background of its parent), as it
// would paint now.
std::vector<PaintedText> Record(QWidget* w);

// Ink heights a reader needs: the height of a full ideograph and of a Latin
// capital in a font, in its own pixels.
double IdeographHeight(const QFont& font);
double CapitalHeight(const QFont& font);

}  // namespace textfit

class TextPaintDevice : public QPaintDevice {
 public:
  explicit TextPaintDevice(QSize size);
  ~TextPaintDevice() override;
  QPaintEngine* paintEngine() const override;
  std::vector<textfit::PaintedText> Take();

 protected:
  int metric(PaintDeviceMetric m) const override;

 private:
  QSize m_size;
  std::unique_ptr<TextPaintEngine> m_engine;
};
