// The program on a screen the desktop scales by 2: this whole test program
// runs at that factor (set before its application starts). The form keeps
// its 1282 x 732 logical pixels and its mask; every face, page background
// and off-screen picture is drawn with the screen's device pixels, so its
// captions and curves have edges finer than a logical pixel, which a small
// picture blown up to size never has.
#include <QTest>
#include <map>

#include "AppTestSupport.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/FaceSource.h"
#include "logic/FormLayout.h"
#include "model/ProcessState.h"
#include "pages/input/matrix/MixInPutCom.h"
#include "pages/input/matrix/RouteMixCom.h"
#include "pages/output/OutRoute_Dlg.h"
#include "res/SkinManifest.h"
#include "res/SkinPainter.h"
#include "support/FaderLook.h"
#include "support/Shots.h"
#include "support/TestMain.h"

namespace {

// Read by main() when it creates the application, so set at load time.
const bool kScaledByTwo = (testmain::ScaleFactor() = 2) == 2;

// The 2 x 2 blocks of device pixels within `area` (device pixels) whose four
// pixels are not all alike: none in a picture blown up from half its size.
int FineBlocks(const QImage& picture, QRect area = {}) {
  const QImage img = picture.convertToFormat(QImage::Format_RGB32);
  if (area.isNull()) area = img.rect();
  area = area.intersected(img.rect());
  int fine = 0;
  for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2)
    for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
      const QRgb a = img.pixel(x, y);
      if (img.pixel(x + 1, y) != a || img.pixel(x, y + 1) != a || img.pixel(x + 1, y + 1) != a)
        ++fine;
    }
  return fine;
}

using apptest::AppFixture;

TEST(HighDensity, TheApplicationRunsAtTheDesktopsFactor) {
  ASSERT_TRUE(kScaledByTwo);
  EXPECT_EQ(qApp->devicePixelRatio(), 2.0);
}

// One face of each kind that carries lines, curves or a caption, in both
// languages: twice its manifest size in device pixels, its logical size the
// manifest's, and drawn fine, not blown up.
TEST(HighDensity, FacesAreDrawnWithTheScreensDevicePixels) {
  std::map<SkinKind, const SkinFace*> firstOfKind;
  for (const SkinFace& f : CSkinManifest::All()) {
    const bool captioned = f.kind != SkinKind::Button || f.textId;
    if (captioned && f.width >= 16 && f.height >= 12 && !firstOfKind.count(f.kind))
      firstOfKind[f.kind] = &f;
  }
  ASSERT_GE(firstOfKind.size(), 6u);
  for (const auto& [kind, f] : firstOfKind) {
    for (bool chinese : {false, true}) {
      SCOPED_TRACE("face " + std::to_string(f->id) + " of kind " + std::to_string(int(kind)) +
                   (chinese ? " zh" : " en"));
      const QPixmap pm = CSkinPainter::Face(f->res, f->id, chinese);
      ASSERT_FALSE(pm.isNull());
      EXPECT_EQ(pm.devicePixelRatio(), 2.0);
      EXPECT_EQ(pm.size(), QSize(f->width, f->height) * 2);
      EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(f->width, f->height));
      EXPECT_GT(FineBlocks(pm.toImage()), 0);
    }
  }
  // The layout asks for sizes in logical pixels.
  const SkinFace* button = firstOfKind.at(SkinKind::Button);
  if (button->res == SkinRes::Bitmap) {
    EXPECT_EQ(faces::BitmapSize(button->id), QSize(button->width, button->height));
  }
}

class HighDensityForm : public AppFixture {
 protected:
  void StartShown() {
    ASSERT_TRUE(Start());
    frame()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
  }
  // Every shown widget of the form that draws something finer than a flat
  // fill at scale 1 must draw it finer at scale 2 too: its area of the
  // grab has fine blocks. The names of those that have none.
  std::vector<std::string> BlownUp(const QImage& grab) {
    std::vector<std::string> coarse;
    for (QWidget* w : frame()->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->width() < 12 || w->height() < 10 ||
          !w->findChildren<QWidget*>().isEmpty())
        continue;
      const QRect logical(w->mapTo(frame(), QPoint(0, 0)), w->size());
      const QRect device(logical.topLeft() * 2, logical.size() * 2);
      // A flat widget has no edge to show either way.
      const QImage part =
          grab.copy(device).scaled(logical.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
      bool flat = true;
      for (int y = 0; y < part.height() && flat; ++y)
        for (int x = 0; x < part.width() && flat; ++x) flat = part.pixel(x, y) == part.pixel(0, 0);
      if (!flat && FineBlocks(grab, device) == 0)
        coarse.push_back(w->metaObject()->className() + std::string(" ") +
                         w->objectName().toStdString() + " at " + std::to_string(logical.x()) +
                         "," + std::to_string(logical.y()));
    }
    return coarse;
  }
};

TEST_F(HighDensityForm, TheFormKeepsItsLogicalSizeAndMaskAndIsGrabbedAtTwiceItsPixels) {
  StartShown();
  EXPECT_EQ(frame()->size(), QSize(1282, 732));
  EXPECT_EQ(frame()->mask().boundingRect(), QRect(2, 2, 1278, 728));
  EXPECT_EQ(frame()->devicePixelRatioF(), 2.0);
  for (bool mixer : {false, true}) {
    if (mixer) QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton);
    for (bool chinese : {false, true}) {
      SCOPED_TRACE(std::string(mixer ? "mixer" : "output page") + (chinese ? " zh" : " en"));
      if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
      for (int i = 0; i < 4; ++i) Process();
      if (mixer) {
        ASSERT_TRUE(view()->Matrix()->isVisible());
      }
      const QPixmap grab = frame()->grab();
      EXPECT_EQ(grab.size(), QSize(2564, 1464));
      EXPECT_EQ(grab.devicePixelRatio(), 2.0);
      const QImage img = grab.toImage();
      // Widgets that draw a fine picture at scale 1 and a blown-up one here.
      const std::vector<std::string> coarse = BlownUp(img);
      std::string names;
      for (const std::string& n : coarse) names += "\n  " + n;
      EXPECT_TRUE(coarse.empty()) << coarse.size() << " blown up:" << names;
      shots::Save(
          grab, QString("app/hidpi_%1_%2").arg(mixer ? "mixer" : "output", chinese ? "zh" : "en"));
    }
  }
}

// The faders at twice the pixels, in both languages: the mixer's and the
// strips' thumbs at their least, middle and greatest level show no pixel of
// the skin's key colour, lie whole inside their column or strip and sit on
// their grooves.
TEST_F(HighDensityForm, FadersShowWholeOnTheirGroovesWithoutTheSkinsKeyColour) {
  StartShown();
  std::vector<std::string> faults;
  auto check = [&faults](const CBitmapSlider& s, const QWidget& frame, const std::string& name) {
    for (const std::string& f : faderlook::Faults(s, frame, name)) faults.push_back(f);
  };
  const QList<COutRoute_Dlg*> strips = frame()->findChildren<COutRoute_Dlg*>();
  ASSERT_EQ(strips.size(), 12);
  for (bool chinese : {false, true}) {
    if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
    for (int i = 0; i < 4; ++i) Process();
    for (double part : {0.0, 0.5, 1.0}) {
      const std::string at = (chinese ? " zh" : " en") + std::string(" at ") + std::to_string(part);
      for (COutRoute_Dlg* strip : strips) {
        CBitmapSlider* s = strip->GainSlider();
        s->SetModeValue(int(s->GetRangeMax() * part));
        check(*s, *strip, "strip " + std::to_string(strip->x()) + at);
      }
      EXPECT_EQ(faderlook::KeyPixels(frame()->grab().toImage()), 0) << "output page" << at;
    }
  }
  QTest::mouseClick(view()->Bit(form::kPageSwap), Qt::LeftButton);
  for (bool chinese : {false, true}) {
    if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
    for (int i = 0; i < 4; ++i) Process();
    ASSERT_TRUE(view()->Matrix()->isVisible());
    for (int level : {0, 50, 100}) {
      const std::string at =
          (chinese ? " zh" : " en") + std::string(" level ") + std::to_string(level);
      for (int c = 0; c < 12; ++c) {
        CRouteMixCom* column = view()->Matrix()->Column(c);
        for (int r = 1; r <= 16; ++r) {
          column->Slider(r)->SetModeValue(level);
          check(*column->Slider(r), *column,
                "mixer column " + std::to_string(c) + " row " + std::to_string(r) + at);
        }
      }
      const QImage grab = frame()->grab().toImage();
      EXPECT_EQ(grab.devicePixelRatio(), 2.0);
      EXPECT_EQ(faderlook::KeyPixels(grab), 0) << "mixer" << at;
    }
  }
  std::string all;
  for (size_t i = 0; i < faults.size() && i < 40; ++i) all += "\n  " + faults[i];
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

}  // namespace
