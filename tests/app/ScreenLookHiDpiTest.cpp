// Every screen of the view on a desktop that scales by 2 (the whole program
// runs at that factor, set before its application starts): no skin key
// colour among the device pixels either.
#include <QTest>

#include "ScreenLook.h"
#include "support/TestMain.h"

namespace {

// Read by main() when it creates the application, so set at load time.
const bool kScaledByTwo = (testmain::ScaleFactor() = 2) == 2;

class ScreenLookHiDpiTest : public screenlook::LookFixture {};

TEST_F(ScreenLookHiDpiTest, NoScreenShowsASkinKeyColour) {
  ASSERT_TRUE(kScaledByTwo);
  StartShown();
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
  screenlook::Findings findings;
  Walk([&](const QString& screen, const QString& lang, QWidget* top) {
    screenlook::KeyColour(screen, lang, top, findings);
  });
  findings.Report("key colour at scale 2");
}

}  // namespace
