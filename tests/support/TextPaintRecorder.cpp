/*
 * Records what a widget paints as a list of text items instead of pixels. The engine draws
 * nothing: each text item keeps its ink rectangle in device pixels, the clip it falls in, its
 * scale and its pen. Skin faces are recognised by the cache key of their pixmap through a lazily
 * rebuilt index. A recognised face is repainted on a nested device of its own size, and the
 * captions recorded there are mapped onto the widget through the source and target rectangles and
 * the painter's transform.
 */
#include "support/TextPaintRecorder.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QWidget>
#include <cmath>

#include "res/SkinManifest.h"
#include "res/SkinPainter.h"

namespace {

// The face a pixmap was painted from, and whether its caption is the Chinese one.
struct FaceKey {
  const SkinFace* face = nullptr;
  bool chinese = false;
};

// The captioned faces (a caption or a glyph) by the cache key of their picture; rebuilt when a
// picture is not known (the language switch draws faces anew).
class FaceIndex {
 public:
  // Known misses are answered without any work. An unknown key triggers one rebuild, and if it is
  // still unknown it is remembered as a miss, so repeated plain pixmaps do not rebuild the index
  // each time.
  const FaceKey* Find(qint64 key) {
    if (m_notFaces.contains(key)) return nullptr;
    auto it = m_faces.constFind(key);
    if (it == m_faces.cend()) {
      Rebuild();
      it = m_faces.constFind(key);
      if (it == m_faces.cend()) {
        m_notFaces.insert(key);
        return nullptr;
      }
    }
    return &*it;
  }

 private:
  void Rebuild() {
    for (const SkinFace& f : CSkinManifest::All()) {
      if (!f.textId && !f.glyph) continue;
      for (bool chinese : {false, true}) {
        const QPixmap pm = CSkinPainter::Face(f.res, f.id, chinese);
        if (pm.isNull()) continue;
        // A face meant for any language takes the language it was painted in; any other face keeps
        // its own language, whichever variant is painted.
        const bool lang = f.lang == SkinLang::Any ? chinese : f.lang == SkinLang::Chinese;
        m_faces.insert(pm.cacheKey(), FaceKey{&f, lang});
      }
    }
    // After a rebuild, earlier misses may now be faces, so they are forgotten and checked again.
    m_notFaces.clear();
  }
  QHash<qint64, FaceKey> m_faces;
  QSet<qint64> m_notFaces;
};

FaceIndex& Faces() {
  static FaceIndex index;
  return index;
}

// The square root of the determinant gives one factor for both axes: scaling by 2 in each gives
// determinant 4 and factor 2, while 2 by 1 gives about 1.41.
double Scale(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

}  // namespace

class TextPaintEngine : public QPaintEngine {
 public:
  // Claiming every feature keeps QPainter from emulating calls, so text and pixmaps reach this
  // engine as they were drawn.
  TextPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice* device) override {
    m_device = device;
    return true;
  }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}

  void drawTextItem(const QPointF& p, const QTextItem& ti) override {
    const QString text = ti.text();
    // Whitespace-only items are skipped.
    if (text.trimmed().isEmpty()) return;
    const QTransform t = painter()->deviceTransform();
    const QFontMetricsF fm(ti.font(), m_device);
    textfit::PaintedText item;
    item.text = text;
    item.font = ti.font();
    // The tight ink box is measured around the baseline point p and then carried into device
    // pixels.
    item.ink = t.mapRect(fm.tightBoundingRect(text).translated(p));
    item.box = Clip();
    item.scale = Scale(t);
    item.pen = painter()->pen().color();
    m_items.push_back(item);
  }

  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
    const FaceKey* key = Faces().Find(pm.cacheKey());
    // Pixmaps that are not known faces, and empty source rectangles, add nothing.
    if (!key || sr.isEmpty()) return;
    // The caption as the painter lays it on the face, carried onto the widget.
    TextPaintDevice faceDevice(QSize(key->face->width, key->face->height));
    {
      // The painter is scoped so that it ends before the face device's items are taken.
      QPainter fp(&faceDevice);
      CSkinPainter::Paint(fp, QRect(0, 0, key->face->width, key->face->height), *key->face, key->chinese);
    }
    // Maps face pixels to device pixels: shift by the source origin, scale source to target, then
    // place at the target. With source (10,0,20,10) and target (0,0,40,20), face point (15,5)
    // becomes (5,5), then (10,10).
    QTransform onto = QTransform::fromTranslate(-sr.left(), -sr.top()) *
                      QTransform::fromScale(r.width() / sr.width(), r.height() / sr.height()) *
                      QTransform::fromTranslate(r.left(), r.top()) * painter()->deviceTransform();
    const QRectF clip = Clip();
    for (textfit::PaintedText item : faceDevice.Take()) {
      item.ink = onto.mapRect(item.ink);
      // The caption box is first cut to the part of the face actually drawn and then to the
      // current clip, so a caption the painter crops has a smaller box than its ink.
      item.box = onto.mapRect(item.box.intersected(sr)).intersected(clip);
      item.scale *= Scale(onto);
      item.caption = true;
      m_items.push_back(item);
    }
  }

  // Exchanging leaves the list empty, so each Take returns only the items painted since the last
  // one.
  std::vector<textfit::PaintedText> Take() { return std::exchange(m_items, {}); }

 private:
  // Where the painter may draw now, in device pixels.
  QRectF Clip() const {
    // Starts from the whole device and narrows it by the system clip that render sets and by the
    // painter's clip, both in device pixels.
    QRectF clip(QPointF(0, 0), QSizeF(m_device->width(), m_device->height()));
    if (!systemClip().isEmpty()) clip = clip.intersected(systemClip().boundingRect());
    if (painter()->hasClipping())
      clip = clip.intersected(painter()->deviceTransform().mapRect(painter()->clipBoundingRect()));
    return clip;
  }

  QPaintDevice* m_device = nullptr;
  std::vector<textfit::PaintedText> m_items;
};

TextPaintDevice::TextPaintDevice(QSize size) : m_size(size), m_engine(std::make_unique<TextPaintEngine>()) {}
TextPaintDevice::~TextPaintDevice() = default;
QPaintEngine* TextPaintDevice::paintEngine() const { return m_engine.get(); }
std::vector<textfit::PaintedText> TextPaintDevice::Take() { return m_engine->Take(); }

int TextPaintDevice::metric(PaintDeviceMetric m) const {
  // The screen's own resolution, so that fonts given in points take the
  // pixel size they take on the form.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // 96 is used when there is no screen.
  const int dpiX = screen ? qRound(screen->logicalDotsPerInchX()) : 96;
  const int dpiY = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
  switch (m) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // Millimetres in integers: 960 pixels at 96 dpi give 960×254/960 = 254.
    case PdmWidthMM: return m_size.width() * 254 / (dpiX * 10);
    case PdmHeightMM: return m_size.height() * 254 / (dpiY * 10);
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX: return dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY: return dpiY;
    // A ratio of 1 keeps device pixels equal to widget pixels.
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return QPaintDevice::metric(m);
  }
}

namespace textfit {

std::vector<PaintedText> Record(QWidget* w) {
  TextPaintDevice device(w->size());
  // Empty render flags leave out both the window background and the children, so only this
  // widget's own painting is recorded.
  w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
  return device.Take();
}

double IdeographHeight(const QFont& font) {
  // The height of the tight box of one ideograph in the font.
  return QFontMetricsF(font).tightBoundingRect(QString::fromUtf8("国")).height();
}

double CapitalHeight(const QFont& font) { return QFontMetricsF(font).capHeight(); }

}  // namespace textfit
