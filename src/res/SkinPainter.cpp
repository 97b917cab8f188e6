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

#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "res/StringTable.h"

namespace {

QColor FromArgb(uint32_t v) {
  return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, (v >> 24) & 0xFF);
}

QHash<qint64, QPixmap>& Cache() {
  static QHash<qint64, QPixmap> cache;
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

void PaintButtonFace(QPainter& p, const QRect& r, const SkinFace& face, bool chinese) {
  const QColor accent = face.accent ? FromArgb(face.accent) : FromArgb(colours::kGraphPen2);
  const Palette pal = LookPalette(face.look, accent);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The dialog colour behind the rounded corners, so a face sits cleanly on
  // the form.
  p.fillRect(r, FromArgb(colours::kDialogBackground));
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
    font.setPixelSize(std::max(8, r.height() - 4));
    font.setBold(true);
  } else if (face.textId) {
    text = QString::fromUtf8(CStringTable::Text(face.textId, chinese).data());
    font.setPixelSize(std::clamp(r.height() * 3 / 5, 8, 14));
    font.setBold(!chinese);
  }
  if (!text.isEmpty()) {
    // Long captions first lose the bold, then shrink, so they always fit.
    const int room = r.width() - 6;
    if (QFontMetrics(font).horizontalAdvance(text) > room) font.setBold(false);
    while (QFontMetrics(font).horizontalAdvance(text) > room && font.pixelSize() > 7)
      font.setPixelSize(font.pixelSize() - 1);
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
    p.setPen(warnHover ? QColor(Qt::white) : pal.text);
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
    font.setPixelSize(std::clamp(r.height() - 7, 9, 12));
    while (QFontMetrics(font).horizontalAdvance(caption) > room && font.pixelSize() > 9)
      font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(QColor(78, 84, 98));
    p.drawText(QRect(r.left() + kCaptionLeft, r.top(), room, r.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
  }
  p.restore();
}

}  // namespace

QColor CSkinPainter::SystemFaceColor() {
  if (qApp) return QApplication::palette().color(QPalette::Button);
  return QColor(240, 240, 240);
}

void CSkinPainter::PaintSystemFace(QPainter& p, const QRect& r) { p.fillRect(r, SystemFaceColor()); }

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
  }
}

QPixmap CSkinPainter::Face(int id) { return Face(id, g_Chinese != 0); }

QPixmap CSkinPainter::Face(int id, bool chinese) {
  const SkinFace* face = CSkinManifest::Find(id);
  const QString file = QStringLiteral(":/skins/%1.png").arg(id);
  const bool hasFile = id > 0 && QFile::exists(file);
  if (!face && !hasFile) return {};
  // Faces of one language do not change with the flag; only shared faces do.
  const bool lang = face && face->lang == SkinLang::Any ? chinese : false;
  const qint64 key = qint64(id) * 2 + (lang ? 1 : 0);
  auto& cache = Cache();
  auto it = cache.find(key);
  if (it != cache.end()) return *it;
  QPixmap pm;
  if (hasFile) pm.load(file);
  if (pm.isNull() && face) {
    pm = QPixmap(face->width, face->height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    Paint(p, pm.rect(), *face, face->lang == SkinLang::Any ? chinese : face->lang == SkinLang::Chinese);
  }
  cache.insert(key, pm);
  return pm;
}

QSize CSkinPainter::FaceSize(int id) {
  if (const SkinFace* f = CSkinManifest::Find(id)) return QSize(f->width, f->height);
  QPixmap pm = Face(id, false);
  return pm.isNull() ? QSize() : pm.size();
}

void CSkinPainter::ClearCache() { Cache().clear(); }
