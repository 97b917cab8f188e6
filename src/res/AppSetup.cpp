#include "res/AppSetup.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QStyleFactory>
#include <clocale>

#include "model/GlobalObjects.h"
#include "res/WinFont.h"

namespace appsetup {

void PrepareProcess() {
  // Window sizes are fixed logical pixels and fonts are sized at 96 dpi; the
  // desktop's scale factor multiplies both, so on a screen scaled by 2 the
  // form covers the area it was laid out for and its captions keep their
  // size. The faces are drawn at the screen's device pixel ratio. Fonts
  // given in points are sized at 96 dpi by the attribute, not by
  // QT_FONT_DPI: that variable would also stand in for the screen's own
  // dpi, from which an X desktop's scale (Xft.dpi) is taken, and keep it at 1.
  QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
  qunsetenv("QT_USE_PHYSICAL_DPI");
  // Whole factors only, and a half rounds down (1.25 and 1.5 give 1, 1.75
  // gives 2). The skin is drawn on a pixel grid: its one-pixel edges and
  // separators land on whole device pixels only at a whole factor; at 1.5
  // each would be one and a half pixels, smeared over two, unevenly along
  // the form. And the form has a fixed size: at a factor rounded up from 1.5
  // it would be wider than the screen it came from (2564 device pixels on a
  // 2560 one), while at the lower factor it is a little small but whole.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

void CreateGlobalObjects() {
  AppGraphics& g = g_AppGraphics;
  g.dialogFont16 = winfont::Arial(16, 400);
  g.hugeFont108 = winfont::Arial(108, 400);
  g.pageFont14 = winfont::Arial(14, 400);
  g.smallFont12 = winfont::Arial(12, 400);
  g.mixerFont15 = winfont::Arial(15, 400);
  g.boldFont16 = winfont::Arial(16, 700);
  g.listFont16 = winfont::Arial(16, 400);
  g.heavyFont16 = winfont::Arial(16, 1200);
  g.boldFont24 = winfont::Arial(24, 700);
  const uint32_t back = colours::kDialogBackground;
  g.dialogBrush = QBrush(QColor((back >> 16) & 0xFF, (back >> 8) & 0xFF, back & 0xFF));
  g.created = true;
}

void ConfigureApplication(QApplication& app) {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  // Liberation Sans has Arial's metrics; Chinese glyphs come from WenQuanYi.
  const QStringList arial{QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei")};
  QFont::insertSubstitutions(QStringLiteral("Arial"), arial);
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), arial);
  QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), arial);
  // The printed grid's font: Liberation Serif has Times New Roman's metrics.
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("WenQuanYi Micro Hei")});
  // The dialog templates' font: Arial at 8 points, 11 pixels at 96 dpi.
  QFont base(QStringLiteral("Arial"));
  base.setPixelSize(11);
  base.setStyleHint(QFont::SansSerif);
  app.setFont(base);
  CreateGlobalObjects();
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, bool offscreenByDefault) {
  if (offscreenByDefault && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  PrepareProcess();
  auto app = std::make_unique<QApplication>(argc, argv);
  ConfigureApplication(*app);
  std::setlocale(LC_NUMERIC, "C");
  return app;
}

}  // namespace appsetup
