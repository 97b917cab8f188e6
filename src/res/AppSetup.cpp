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
  // Window sizes are fixed pixels: no scaling by the screen, fonts at 96 dpi.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_SCALE_FACTOR", "1");
  qputenv("QT_FONT_DPI", "96");
  qunsetenv("QT_USE_PHYSICAL_DPI");
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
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
