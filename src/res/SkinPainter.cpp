#include "res/SkinPainter.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>

#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "res/PixelRatio.h"
#include "res/core/CaptionFit.h"
#include "res/core/Contrast.h"
#include "res/core/StringTable.h"

namespace {

QColor FromArgb(uint32_t v) {
  return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, (v >> 24) & 0xFF);
}

contrast::Rgb ToRgb(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

QHash<QString, QPixmap>& Cache() {
  static QHash<QString, QPixmap> cache;
  return cache;
}

struct Palette {
  QColor top, bottom, border, text;
};

// One palette per look: a slate face for idle buttons, the accent for the
// lit (checked) ones, a pale grey for disabled ones.
Palette LookPalette(SkinLook look, const QColor& accent) {
  switch (look) {
    case SkinLook::Normal:
      return {QColor(84, 94, 110), QColor(48, 55, 66), QColor(30, 35, 43), QColor(232, 236, 242)};
    case SkinLook::Hover:
      return {QColor(104, 118, 140), QColor(62, 73, 90), accent.lighter(115), Qt::white};
    case SkinLook::Down:
      return {QColor(36, 42, 51), QColor(58, 67, 82), accent, QColor(210, 220, 235)};
    case SkinLook::Checked:
      return {accent.lighter(125), accent.darker(115), accent.darker(160), Qt::white};
    case SkinLook::CheckedHover:
      return {accent.lighter(150), accent, accent.darker(140), Qt::white};
    case SkinLook::Disabled:
      return {QColor(208, 210, 218), QColor(190, 193, 202), QColor(160, 164, 174), QColor(125, 129, 139)};
    case SkinLook::DisabledChecked:
      return {QColor(170, 186, 214), QColor(146, 164, 196), QColor(120, 134, 160), QColor(236, 240, 248)};
  }
  return {};
}

bool HasIdeograph(const QString& s) {
  return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x2E80 && c.unicode() <= 0x9FFF; });
}

// The smallest pixel size at which the caption's ideographs and capitals
// reach the heights a reader needs in this font.
int LegibleFloor(const QString& text, QFont font) {
  const bool ideographs = HasIdeograph(text);
  const bool latin = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
  for (int px = 6; px < 40; ++px) {
    font.setPixelSize(px);
    const QFontMetricsF fm(font);
    if (ideographs && fm.tightBoundingRect(QStringLiteral("\u56fd")).height() < captionfit::kMinIdeographHeight) continue;
    if (latin && fm.capHeight() < captionfit::kMinCapitalHeight) continue;
    return px;
  }
  return 40;
}

// Sizes a caption to its room: the face's size first, never below what a
// reader can make out.
void FitCaption(QFont& font, const QString& text, int room, int startPx) {
  const captionfit::Size size =
      captionfit::Fit(room, startPx, LegibleFloor(text, font), font.bold(), [&](int px, bool bold) {
        QFont f = font;
        f.setPixelSize(px);
        f.setBold(bold);
        return qCeil(QFontMetricsF(f).horizontalAdvance(text));
      });
  font.setPixelSize(size.pixelSize);
  font.setBold(size.bold);
}

void PaintButtonFace(QPainter& p, const QRect& r, const SkinFace& face, bool chinese,
                     bool backed = true) {
  const QColor accent = face.accent ? FromArgb(face.accent) : FromArgb(colours::kGraphPen2);
  const Palette pal = LookPalette(face.look, accent);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The dialog colour behind the rounded corners, so a face sits cleanly on
  // the form.
  if (backed) p.fillRect(r, FromArgb(colours::kDialogBackground));
  QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, pal.top);
  g.setColorAt(1, pal.bottom);
  p.setPen(QPen(pal.border, 1));
  p.setBrush(g);
  p.drawRoundedRect(box, 3, 3);
  // A thin highlight under the top edge gives the face some depth.
  if (face.look != SkinLook::Down && face.look != SkinLook::Disabled) {
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawLine(QPointF(box.left() + 3, box.top() + 1), QPointF(box.right() - 3, box.top() + 1));
  }
  QString text;
  QFont font("Arial");
  font.setStyleStrategy(QFont::PreferAntialias);
  if (face.kind == SkinKind::Glyph && face.glyph) {
    text = QString::fromUtf8(face.glyph);
    font.setBold(true);
    FitCaption(font, text, r.width() - 2, std::max(8, r.height() - 4));
  } else if (face.textId) {
    text = QString::fromUtf8(CStringTable::Text(face.textId, chinese).data());
    font.setBold(!chinese);
    // The face's whole width inside its border, then smaller down to the
    // legible floor; a face too small for that is made larger where it is
    // laid out.
    FitCaption(font, text, r.width() - 2, std::clamp(r.height() * 3 / 5, 8, 14));
  }
  if (!text.isEmpty()) {
    QRect tr = r;
    if (face.look == SkinLook::Down) tr.translate(1, 1);
    p.setFont(font);
    const bool warnHover = face.kind == SkinKind::Glyph && face.accent && face.look == SkinLook::Hover;
    if (warnHover) {
      // A close glyph turns into a solid warning button under the pointer.
      p.setPen(Qt::NoPen);
      p.setBrush(accent);
      p.drawRoundedRect(box, 3, 3);
    }
    QColor pen = warnHover ? QColor(Qt::white) : pal.text;
    // A greyed caption is dimmer than a live one, yet still read: at 3:1
    // against the lighter and the darker end of its face, and against its
    // border, which a caption filling a low face runs close to.
    if (face.look == SkinLook::Disabled || face.look == SkinLook::DisabledChecked)
      for (const QColor& under : {pal.top, pal.bottom, pal.border})
        pen = CSkinPainter::ReadableDisabled(pen, under);
    p.setPen(pen);
    p.drawText(tr, Qt::AlignCenter | Qt::TextSingleLine, text);
  }
  p.restore();
}

void PaintPanelFace(QPainter& p, const QRect& r, const SkinFace& face, bool chinese) {
  p.save();
  p.fillRect(r, FromArgb(colours::kDialogBackground));
  p.setPen(QColor(176, 180, 196));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  if (face.textId) {
    QFont font("Arial");
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 46, 58));
    p.drawText(r.adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignTop,
               QString::fromUtf8(CStringTable::Text(face.textId, chinese).data()));
  }
  p.restore();
}

// A read-only field: a light inset box with its caption in the part left of
// x 50, where the owner starts the value it draws over the face.
void PaintFieldFace(QPainter& p, const QRect& r, const SkinFace& face, bool chinese) {
  constexpr int kCaptionLeft = 4, kValueLeft = 50, kGap = 4;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(r, FromArgb(colours::kDialogBackground));
  const bool lit = face.look == SkinLook::Checked || face.look == SkinLook::DisabledChecked;
  const QColor accent = face.accent ? FromArgb(face.accent) : FromArgb(colours::kGraphPen2);
  QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(lit ? accent : QColor(150, 156, 170), 1));
  p.setBrush(lit ? QColor(236, 242, 255) : QColor(248, 248, 251));
  p.drawRoundedRect(box, 2, 2);
  if (face.textId) {
    // Small light-grey type blurs into the box: the caption keeps a readable
    // size and a dark grey, and shrinks only when it would run into the value.
    const QString caption = QString::fromUtf8(CStringTable::Text(face.textId, chinese).data());
    const int room = kValueLeft - kCaptionLeft - kGap;
    QFont font("Arial");
    font.setHintingPreference(QFont::PreferFullHinting);
    FitCaption(font, caption, room, std::clamp(r.height() - 7, 9, 12));
    p.setFont(font);
    p.setPen(QColor(78, 84, 98));
    p.drawText(QRect(r.left() + kCaptionLeft, r.top(), room, r.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
  }
  p.restore();
}

// The key colour in the top-left pixel of every thumb face.
const QColor kThumbKey(255, 0, 255);

void PaintSliderChannel(QPainter& p, const QRect& r, const SkinFace& face) {
  p.save();
  const QColor accent = face.accent ? FromArgb(face.accent) : QColor(70, 150, 210);
  p.fillRect(r, QColor(36, 40, 48));
  const bool horizontal = r.width() > r.height();
  const QRect groove = horizontal ? QRect(r.left() + 3, r.center().y() - 1, r.width() - 6, 3)
                                  : QRect(r.center().x() - 1, r.top() + 3, 3, r.height() - 6);
  p.fillRect(groove, face.look == SkinLook::Checked ? accent : QColor(12, 14, 18));
  p.setPen(QColor(70, 76, 88));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.restore();
}

void PaintSliderThumb(QPainter& p, const QRect& r, const SkinFace& face) {
  p.save();
  p.fillRect(r, kThumbKey);
  const bool lit = face.look == SkinLook::Checked || face.look == SkinLook::Hover;
  const bool off = face.look == SkinLook::Disabled;
  const QColor top = off ? QColor(150, 152, 158) : lit ? QColor(120, 200, 255) : QColor(220, 224, 232);
  const QColor bottom = off ? QColor(110, 112, 118) : lit ? QColor(30, 120, 190) : QColor(140, 146, 158);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  // Square corners stay key-coloured, so a keyed thumb looks rounded.
  p.fillRect(r.adjusted(1, 0, -1, 0), g);
  p.fillRect(r.adjusted(0, 1, 0, -1), g);
  const bool horizontal = r.width() > r.height();
  p.setPen(QColor(40, 44, 52));
  if (horizontal)
    p.drawLine(r.center().x(), r.top() + 2, r.center().x(), r.bottom() - 2);
  else
    p.drawLine(r.left() + 2, r.center().y(), r.right() - 2, r.center().y());
  p.restore();
}

void PaintDropFace(QPainter& p, const QRect& r, const SkinFace& face) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const bool hover = face.look == SkinLook::Hover;
  const bool off = face.look == SkinLook::Disabled;
  p.fillRect(r, FromArgb(colours::kDialogBackground));
  QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, off ? QColor(190, 193, 202) : hover ? QColor(62, 82, 112) : QColor(48, 58, 76));
  g.setColorAt(1, off ? QColor(170, 173, 182) : hover ? QColor(36, 52, 78) : QColor(27, 34, 50));
  p.setPen(QColor(20, 24, 32));
  p.setBrush(g);
  p.drawRoundedRect(box, 2, 2);
  // The arrow zone: the right 20 pixels, split off by a line.
  const int zone = r.right() - 19;
  p.setPen(QColor(90, 100, 120));
  p.drawLine(QPointF(zone + 0.5, r.top() + 3), QPointF(zone + 0.5, r.bottom() - 2));
  const QPointF c(zone + 10, r.center().y() + 1);
  QPainterPath arrow;
  arrow.moveTo(c + QPointF(-4, -2));
  arrow.lineTo(c + QPointF(4, -2));
  arrow.lineTo(c + QPointF(0, 3));
  arrow.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(hover ? QColor(13, 200, 205) : QColor(220, 226, 236));
  p.drawPath(arrow);
  p.restore();
}

// A speaker picture with soft, transparent edges: a rounded plate with a cone.
void PaintPngImage(QPainter& p, const QRect& r, const SkinFace& face, bool chinese) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor accent = face.accent ? FromArgb(face.accent) : QColor(70, 150, 210);
  const bool lit = face.look == SkinLook::Hover || face.look == SkinLook::CheckedHover;
  const bool down = face.look == SkinLook::Down || face.look == SkinLook::Checked;
  QRectF plate = QRectF(r).adjusted(4, 4, -4, -4);
  p.setPen(QPen(down ? accent : QColor(60, 66, 78, 220), 2));
  p.setBrush(QColor(30, 34, 42, lit ? 230 : 190));
  p.drawRoundedRect(plate, 14, 14);
  const QPointF c = plate.center() - QPointF(0, 8);
  const qreal rad = std::min(plate.width(), plate.height()) / 3.2;
  QRadialGradient cone(c, rad);
  cone.setColorAt(0, lit || down ? accent.lighter(140) : QColor(160, 166, 178));
  cone.setColorAt(1, QColor(20, 22, 28));
  p.setPen(Qt::NoPen);
  p.setBrush(cone);
  p.drawEllipse(c, rad, rad);
  if (face.textId) {
    QFont font("Arial");
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(plate.left(), plate.bottom() - 20, plate.width(), 16), Qt::AlignCenter,
               QString::fromUtf8(CStringTable::Text(face.textId, chinese).data()));
  }
  p.restore();
}

// The stepping field of a read-only delay: a dark inset with a down arrow in
// its left zone and an up arrow in its right zone, the hot zone lit.
void PaintStepperFace(QPainter& p, const QRect& r, const SkinFace& face) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // No background behind the rounded corners: the field lies on a dark page.
  const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, QColor(48, 58, 76));
  g.setColorAt(1, QColor(27, 34, 50));
  p.setPen(QColor(20, 24, 32));
  p.setBrush(g);
  p.drawRoundedRect(box, 2, 2);
  const double w = r.width() / 5.5;
  const int a = static_cast<int>(r.left() + w);
  const int b = static_cast<int>(r.left() + r.width() - w);
  const QRect zones[3] = {QRect(r.left(), r.top(), a - r.left(), r.height()),
                          QRect(a, r.top(), b - a, r.height()),
                          QRect(b, r.top(), r.left() + r.width() - b, r.height())};
  int lit = -1;
  if (face.look == SkinLook::Hover && face.glyph) {
    if (face.glyph[0] == '<') lit = 0;
    if (face.glyph[0] == '|') lit = 1;
    if (face.glyph[0] == '>') lit = 2;
  }
  const QColor accent = face.accent ? FromArgb(face.accent) : FromArgb(colours::kGraphPen2);
  if (lit >= 0) {
    QColor glow = accent;
    glow.setAlpha(lit == 1 ? 70 : 120);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRoundedRect(QRectF(zones[lit]).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
  }
  p.setPen(QColor(90, 100, 120));
  p.drawLine(QPointF(a + 0.5, r.top() + 3), QPointF(a + 0.5, r.bottom() - 2));
  p.drawLine(QPointF(b - 0.5, r.top() + 3), QPointF(b - 0.5, r.bottom() - 2));
  for (int side : {0, 2}) {
    const QPointF c = QRectF(zones[side]).center();
    const double dir = side == 0 ? -1 : 1;  // left arrow points left
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(dir * 3, 0));
    arrow.lineTo(c + QPointF(-dir * 2, -4));
    arrow.lineTo(c + QPointF(-dir * 2, 4));
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(lit == side ? QColor(255, 255, 255) : QColor(170, 180, 198));
    p.drawPath(arrow);
  }
  p.restore();
}

}  // namespace

QColor CSkinPainter::SystemFaceColor() {
  if (qApp) return QApplication::palette().color(QPalette::Button);
  return QColor(240, 240, 240);
}

void CSkinPainter::PaintSystemFace(QPainter& p, const QRect& r) { p.fillRect(r, SystemFaceColor()); }

// The slate of the dark faces, so a well reads as a piece of the same skin
// and the fields' white and grey texts keep their contrast on it.
QColor CSkinPainter::WellColor() { return QColor(40, 46, 58); }

void CSkinPainter::PaintWell(QPainter& p, const QRect& field, int margin) {
  if (!field.isValid()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box = QRectF(field.adjusted(-margin, -margin, margin, margin)).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(QColor(24, 28, 36), 1));
  p.setBrush(WellColor());
  p.drawRoundedRect(box, 3, 3);
  p.restore();
}

QColor CSkinPainter::ReadableDisabled(const QColor& wanted, const QColor& face) {
  const contrast::Rgb c = contrast::Readable(ToRgb(wanted), ToRgb(face));
  return QColor(c.r, c.g, c.b);
}

QColor CSkinPainter::ReadableDisabled(const QColor& wanted, const QPixmap& face,
                                      const QRect& where) {
  if (face.isNull()) return ReadableDisabled(wanted, SystemFaceColor());
  // The mean of the face under the caption, remembered per picture and
  // place: a disabled button repaints with the same face again and again.
  static QHash<QString, QColor> means;
  const QString key = QStringLiteral("%1/%2,%3,%4,%5")
                          .arg(face.cacheKey())
                          .arg(where.x())
                          .arg(where.y())
                          .arg(where.width())
                          .arg(where.height());
  auto it = means.constFind(key);
  if (it == means.cend()) {
    const QImage img = face.toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = face.devicePixelRatio();
    const QRect device = QRectF(QPointF(where.topLeft()) * ratio, QSizeF(where.size()) * ratio)
                             .toAlignedRect()
                             .intersected(img.rect());
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = device.top(); y <= device.bottom(); ++y)
      for (int x = device.left(); x <= device.right(); ++x) {
        const QRgb px = img.pixel(x, y);
        r += qRed(px);
        g += qGreen(px);
        b += qBlue(px);
        ++n;
      }
    const QColor mean = n ? QColor(qRound(r / n), qRound(g / n), qRound(b / n)) : SystemFaceColor();
    it = means.insert(key, mean);
  }
  // A picture's mean runs lighter than the flat of the face the eye reads
  // the caption against (its bevel and gradient count too): aim past the
  // 3:1 a greyed caption needs, so it holds against the flat as well.
  constexpr double kAgainstMean = 4.5;
  const contrast::Rgb c = contrast::Readable(ToRgb(wanted), ToRgb(*it), kAgainstMean);
  return QColor(c.r, c.g, c.b);
}

QFont CSkinPainter::FitToRoom(QFont font, const QString& text, QSizeF room) {
  if (font.pixelSize() <= 0 || text.isEmpty()) return font;
  // The ink counts as well as the advance: a trailing letter's overhang or a
  // descender reaches past the line the advance measures.
  auto fits = [&](const QFont& f) {
    const QFontMetricsF fm(f);
    const QRectF ink = fm.tightBoundingRect(text);
    return fm.horizontalAdvance(text) <= room.width() && ink.width() <= room.width() &&
           ink.height() <= room.height();
  };
  const int floor = std::min(font.pixelSize(), LegibleFloor(text, font));
  while (font.pixelSize() > floor && !fits(font)) font.setPixelSize(font.pixelSize() - 1);
  return font;
}

void CSkinPainter::Paint(QPainter& p, const QRect& r, const SkinFace& face, bool chinese) {
  switch (face.kind) {
    case SkinKind::Button:
    case SkinKind::Glyph:
      PaintButtonFace(p, r, face, chinese);
      break;
    case SkinKind::Panel:
      PaintPanelFace(p, r, face, chinese);
      break;
    case SkinKind::Field:
      PaintFieldFace(p, r, face, chinese);
      break;
    case SkinKind::SliderChannel:
      PaintSliderChannel(p, r, face);
      break;
    case SkinKind::SliderThumb:
      PaintSliderThumb(p, r, face);
      break;
    case SkinKind::DropFace:
      PaintDropFace(p, r, face);
      break;
    case SkinKind::PngImage:
      PaintPngImage(p, r, face, chinese);
      break;
    case SkinKind::Stepper:
      PaintStepperFace(p, r, face);
      break;
  }
}

QPixmap CSkinPainter::Face(SkinRes res, int id) { return Face(res, id, g_Chinese != 0); }

QPixmap CSkinPainter::Face(SkinRes res, int id, bool chinese) {
  return Face(res, id, chinese, pixelratio::Default());
}

QPixmap CSkinPainter::Face(SkinRes res, int id, bool chinese, qreal ratio) {
  if (id <= 0) return {};
  ratio = std::max<qreal>(1, ratio);
  const SkinFace* face = CSkinManifest::Find(res, id);
  // Faces of one language do not change with the flag; only shared faces do.
  const bool lang = face && face->lang == SkinLang::Any ? chinese : false;
  const QString key = QStringLiteral("%1/%2/%3@%4")
                          .arg(res == SkinRes::Png ? 1 : 0)
                          .arg(id)
                          .arg(lang ? 1 : 0)
                          .arg(ratio);
  auto& cache = Cache();
  auto it = cache.constFind(key);
  if (it != cache.cend()) return *it;
  // Widgets ask for their faces on every paint; the image files are compiled
  // in, so whether one replaces a face is asked once, and an id with neither
  // is remembered as a null pixmap.
  const QString file = QStringLiteral(":/skins/%1/%2.png")
                           .arg(res == SkinRes::Png ? QStringLiteral("png") : QStringLiteral("bitmap"))
                           .arg(id);
  QPixmap pm;
  if (QFile::exists(file)) pm.load(file);
  if (pm.isNull() && face) {
    // Drawn in logical pixels on a denser canvas: the painter scales every
    // line, curve and caption to the device pixels, nothing is blown up.
    pm = pixelratio::Canvas(QSize(face->width, face->height), ratio);
    QPainter p(&pm);
    Paint(p, QRect(0, 0, face->width, face->height), *face,
          face->lang == SkinLang::Any ? chinese : face->lang == SkinLang::Chinese);
  }
  cache.insert(key, pm);
  return pm;
}

QPixmap CSkinPainter::OpenCornerFace(SkinRes res, int id, bool chinese, qreal ratio) {
  const SkinFace* face = CSkinManifest::Find(res, id);
  if (!face || (face->kind != SkinKind::Button && face->kind != SkinKind::Glyph)) return {};
  QPixmap pm = pixelratio::Canvas(QSize(face->width, face->height), std::max<qreal>(1, ratio));
  QPainter p(&pm);
  PaintButtonFace(p, QRect(0, 0, face->width, face->height), *face,
                  face->lang == SkinLang::Any ? chinese : face->lang == SkinLang::Chinese, false);
  return pm;
}

QSize CSkinPainter::FaceSize(SkinRes res, int id) {
  if (const SkinFace* f = CSkinManifest::Find(res, id)) return QSize(f->width, f->height);
  return pixelratio::LogicalSize(Face(res, id, false));
}

std::vector<QColor> CSkinPainter::KeyColours() { return {kThumbKey}; }

void CSkinPainter::ClearCache() { Cache().clear(); }
