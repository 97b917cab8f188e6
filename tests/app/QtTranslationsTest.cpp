/*
 * Checks that turning Chinese on and off changes Qt's own texts, with the file dialog's "Look in:"
 * label as the probe, and that a process reset removes them. Whether Chinese can apply depends on
 * qtbase_zh_CN.qm being in Qt's translations directory.
 */
#include "app/QtTranslations.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

QString LookIn() { return QCoreApplication::translate("QFileDialog", "Look in:"); }

TEST(QtTranslations, QtsOwnTextsFollowTheLanguageBothWays) {
  const bool shipped =
      QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm");
  // The second round shows Chinese can be installed again after English removed it.
  for (int round = 0; round < 2; ++round) {
    // Without the file Chinese is refused and Qt stays in English.
    EXPECT_EQ(QtTranslations::Apply(true), shipped) << "round " << round;
    EXPECT_EQ(QtTranslations::Installed(), shipped);
    EXPECT_EQ(LookIn() != QStringLiteral("Look in:"), shipped) << LookIn().toStdString();
    EXPECT_EQ(QtTranslations::Apply(true), shipped) << "twice Chinese installs it once";
    EXPECT_TRUE(QtTranslations::Apply(false));
    EXPECT_FALSE(QtTranslations::Installed());
    EXPECT_EQ(LookIn(), QStringLiteral("Look in:"));
  }
  // The test skips only after every check has run, so the English side still counts.
  if (!shipped) GTEST_SKIP() << "qt6-translations-l10n is not installed: only the English side was checked";
}

TEST(QtTranslations, ProcessResetRemovesThem) {
  QtTranslations::Apply(true);
  QtTranslations::ResetProcessState();
  EXPECT_FALSE(QtTranslations::Installed());
  EXPECT_EQ(LookIn(), QStringLiteral("Look in:"));
}

}  // namespace
