// Every screen of the view, as the installer sees it at the desktop's usual
// scale: no skin key colour on it, every fader's thumb on its groove, every
// control whole and clear of its neighbours (see ScreenLook.h; the same key
// colour check at scale 2 is ScreenLookHiDpiTest).
#include <QTest>

#include "ScreenLook.h"

namespace {

using screenlook::Findings;

class ScreenLookTest : public screenlook::LookFixture {};

TEST_F(ScreenLookTest, NoScreenShowsASkinKeyColour) {
  StartShown();
  ASSERT_EQ(qApp->devicePixelRatio(), 1.0);
  Findings findings;
  Walk([&](const QString& screen, const QString& lang, QWidget* top) {
    screenlook::KeyColour(screen, lang, top, findings);
  });
  findings.Report("key colour");
}

TEST_F(ScreenLookTest, EveryThumbSitsOnItsGrooveAndEveryControlShowsWhole) {
  StartShown();
  Findings findings;
  Walk([&](const QString& screen, const QString& lang, QWidget* top) {
    screenlook::Sliders(screen, lang, top, findings);
    screenlook::Controls(screen, lang, top, findings);
  });
  findings.Report("geometry");
}

}  // namespace
