// Writes every face of the skin manifest to PNG, in both languages, plus one
// overview sheet, so the whole look can be reviewed at a glance.
//
//   skin_dump [output folder]     (default: ./skins)
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "res/AppSetup.h"
#include "res/SkinManifest.h"
#include "res/SkinPainter.h"

namespace {
const char* LookName(SkinLook l) {
  switch (l) {
    case SkinLook::Normal: return "normal";
    case SkinLook::Hover: return "hover";
    case SkinLook::Down: return "down";
    case SkinLook::Checked: return "checked";
    case SkinLook::CheckedHover: return "checked-hover";
    case SkinLook::Disabled: return "disabled";
    case SkinLook::DisabledChecked: return "disabled-checked";
  }
  return "?";
}
}  // namespace

int main(int argc, char** argv) {
  const auto app = appsetup::StartApplication(argc, argv, true);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("skins");
  if (!QDir().mkpath(out)) {
    std::fprintf(stderr, "skin_dump: cannot create %s\n", qPrintable(out));
    return 1;
  }

  struct Item {
    QString label;
    QPixmap pm;
  };
  std::vector<Item> items;
  int files = 0;
  for (const SkinFace& f : CSkinManifest::All()) {
    // Faces of one language are written once; shared faces in both.
    std::vector<bool> langs;
    if (f.lang == SkinLang::Any)
      langs = {true, false};
    else
      langs = {f.lang == SkinLang::Chinese};
    for (bool zh : langs) {
      const QPixmap pm = CSkinPainter::Face(f.res, f.id, zh, 1);
      const QString suffix = zh ? QStringLiteral("_zh") : QStringLiteral("_en");
      // Bitmap and PNG ids are separate spaces, so the file names say which.
      const QString name = (f.res == SkinRes::Png ? QStringLiteral("png") : QStringLiteral("bmp")) +
                           QString::number(f.id) + suffix;
      const QString path = QStringLiteral("%1/%2.png").arg(out, name);
      if (!pm.save(path, "PNG")) {
        std::fprintf(stderr, "skin_dump: cannot write %s\n", qPrintable(path));
        return 1;
      }
      ++files;
      items.push_back({name + QLatin1Char(' ') + QLatin1String(LookName(f.look)), pm});
    }
  }

  // Overview: faces at twice their size with their id and look.
  constexpr int kCols = 6, kZoom = 2;
  // Cells as wide and high as the largest face needs, so none overlaps the next.
  int cellW = 170, cellH = 70;
  for (const Item& it : items) {
    cellW = std::max(cellW, it.pm.width() * kZoom + 10);
    cellH = std::max(cellH, it.pm.height() * kZoom + 26);
  }
  const int rows = (static_cast<int>(items.size()) + kCols - 1) / kCols;
  QPixmap sheet(kCols * cellW + 10, std::max(1, rows) * cellH + 10);
  sheet.fill(QColor(227, 228, 238));
  QPainter p(&sheet);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  p.setFont(font);
  for (size_t i = 0; i < items.size(); ++i) {
    const int x = 10 + static_cast<int>(i % kCols) * cellW, y = 10 + static_cast<int>(i / kCols) * cellH;
    p.setPen(QColor(40, 46, 58));
    p.drawText(QRect(x, y, cellW - 10, 14), Qt::AlignLeft | Qt::AlignVCenter, items[i].label);
    const QPixmap& pm = items[i].pm;
    p.drawPixmap(QRect(x, y + 16, pm.width() * kZoom, pm.height() * kZoom), pm);
  }
  p.end();
  if (!sheet.save(out + QStringLiteral("/overview.png"), "PNG")) {
    std::fprintf(stderr, "skin_dump: cannot write %s/overview.png\n", qPrintable(out));
    return 1;
  }
  std::printf("skin_dump: %d faces written to %s\n", files, qPrintable(out));
  return 0;
}
