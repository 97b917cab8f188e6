#include "pages/input/settings/SettingsFaces.h"

#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "controls/widgets/FaceSource.h"
#include "pages/input/settings/core/SettingsLayout.h"
#include "res/PixelRatio.h"
#include "res/core/StringTable.h"

namespace {

QString Text(int id, bool chinese) { return QString::fromUtf8(CStringTable::Text(id, chinese).data()); }

// A label right-aligned against `right`, centred on a control's row.
void Label(QPainter& p, int right, const settingslayout::PixelRect& row, const QString& text) {
  QFont font("Arial");
  font.setPixelSize(14);
  font.setStyleStrategy(QFont::PreferAntialias);
  p.setFont(font);
  p.setPen(QColor(214, 219, 228));
  p.drawText(QRect(8, row.y - 4, right - 8, row.h + 8), Qt::AlignRight | Qt::AlignVCenter, text);
}

QPixmap Back(bool chinese, qreal ratio) {
  using settingslayout::ToPixels;
  QPixmap pm = pixelratio::Canvas(QSize(247, 139), ratio);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(0, 0, 0, 139);
  g.setColorAt(0, QColor(52, 57, 67));
  g.setColorAt(1, QColor(30, 33, 40));
  p.fillRect(QRect(0, 0, 247, 139), g);
  p.setPen(QColor(78, 85, 98));
  p.drawRect(0, 0, 246, 138);
  // The well the attenuation field sits in, sunk by a dark upper edge.
  const settingslayout::PixelRect atten = ToPixels(95, 31, 88, 12);
  const QRectF well(atten.x - 3.5, atten.y - 3.5, atten.w + 7, atten.h + 7);
  p.setPen(QPen(QColor(14, 16, 20), 1));
  p.setBrush(QColor(20, 22, 27));
  p.drawRoundedRect(well, 3, 3);
  p.setPen(QPen(QColor(96, 104, 118), 1));
  p.drawLine(well.bottomLeft() + QPointF(3, 0), well.bottomRight() - QPointF(3, 0));
  Label(p, atten.x - 10, atten, Text(strid::kSetAttenuationLabel, chinese));
  const settingslayout::PixelRect gate = ToPixels(117, 57, 50, 14);
  Label(p, gate.x - 10, {gate.x, gate.y, 46, 22}, Text(strid::kSetGateSwitchLabel, chinese));
  return pm;
}

// A slide switch: off shows a light knob on the left of a grey track, on a
// green knob on the right of a dark green track.
QPixmap Switch(bool on, qreal ratio) {
  QPixmap pm = pixelratio::Canvas(QSize(46, 22), ratio);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF track(1.5, 3.5, 43, 15);
  p.setPen(QPen(QColor(12, 14, 18), 1));
  p.setBrush(on ? QColor(30, 84, 44) : QColor(88, 94, 106));
  p.drawRoundedRect(track, 7.5, 7.5);
  const QRectF knob(on ? 25.5 : 1.5, 1.5, 19, 19);
  QLinearGradient g(knob.topLeft(), knob.bottomLeft());
  g.setColorAt(0, on ? QColor(120, 230, 140) : QColor(250, 251, 253));
  g.setColorAt(1, on ? QColor(40, 170, 70) : QColor(196, 200, 208));
  p.setPen(QPen(QColor(16, 18, 22), 1));
  p.setBrush(g);
  p.drawEllipse(knob);
  return pm;
}

}  // namespace

QPixmap settingsfaces::Draw(unsigned id, qreal ratio) {
  switch (id) {
    case 1190: return Back(true, ratio);
    case 1191: return Back(false, ratio);
    case 1215: return Switch(false, ratio);
    case 1216: return Switch(true, ratio);
    case 1260: {
      // Plain, in the dialog colour, so the dark prompt text stays readable.
      QPixmap pm = pixelratio::Canvas(QSize(247, 139), ratio);
      pm.fill(QColor(227, 228, 238));
      return pm;
    }
    default: return {};
  }
}

void settingsfaces::Register() {
  for (unsigned id : {1190u, 1191u, 1215u, 1216u, 1260u}) {
    // A real picture compiled in for the id wins over these drawings.
    if (QFile::exists(QStringLiteral(":/skins/bitmap/%1.png").arg(id))) continue;
    faces::RegisterBitmap(id, [id](qreal ratio) { return Draw(id, ratio); });
  }
}
