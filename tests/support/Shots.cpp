#include "support/Shots.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace shots {

QString Dir() {
  QString dir = QString::fromUtf8(TARVEX_SHOTS_DIR);
  if (const QByteArray env = qgetenv("TARVEX_SHOTS_DIR"); !env.isEmpty()) dir = QString::fromLocal8Bit(env);
  QDir().mkpath(dir);
  return dir;
}

QString Save(const QPixmap& pm, const QString& name) {
  const QString path = Dir() + QLatin1Char('/') + name + QStringLiteral(".png");
  QDir().mkpath(QFileInfo(path).absolutePath());
  pm.save(path, "PNG");
  return path;
}

QString Save(QWidget* w, const QString& name) { return Save(w->grab(), name); }

QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace shots
