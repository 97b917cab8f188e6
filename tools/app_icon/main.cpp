// Writes the program's desktop icon: the About box's picture, drawn by the
// skin at its own 128 x 128 pixels, so the menu entry and the About box show
// the same face. The build runs it; the install puts the PNG where the icon
// theme looks.
//
//   app_icon OUTPUT.png
#include <QApplication>
#include <QPixmap>
#include <QString>
#include <cstdio>

#include "res/AppSetup.h"
#include "res/SkinManifest.h"
#include "res/SkinPainter.h"

namespace {
// The About box's picture face: its caption is the program's name.
constexpr int kAboutPictureFace = 275;
constexpr int kIconSize = 128;
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: app_icon OUTPUT.png\n");
    return 2;
  }
  const auto app = appsetup::StartApplication(argc, argv, true);
  const QPixmap face = CSkinPainter::Face(SkinRes::Bitmap, kAboutPictureFace, false, 1);
  // A face of another size would be a changed skin: the icon theme's folder
  // names the size, so say so rather than install a wrong one.
  if (face.width() != kIconSize || face.height() != kIconSize) {
    std::fprintf(stderr, "app_icon: the About picture is %dx%d, not %dx%d\n", face.width(), face.height(),
                 kIconSize, kIconSize);
    return 1;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  if (!face.save(out, "PNG")) {
    std::fprintf(stderr, "app_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
