// The input page as the eye meets it, from the widgets' own rectangles and
// what they paint: every connector plate the panel shows in each AUX Mode
// draws its picture, captioned in the skin, and lies clear of the others; in GEQ mode no
// widget lies over a band's value box or fader. In both languages, with
// pictures of GEQ mode at scale 1 and 2.
#include <gtest/gtest.h>
#include <QApplication>
#include <QPainter>

#include <mutex>

#include "controls/widgets/BtnPng.h"
#include "controls/widgets/WinDefs.h"
#include "model/KTV_Data.h"
#include "model/MixSourceTable.h"
#include "model/Music_InData.h"
#include "pages/input/inputpage/InMode_Dlg.h"
#include "pages/input/inputpage/InPutDlg.h"
#include "pages/input/inputpage/core/ConnectorButtons.h"
#include "pages/input/inputpage/core/RecordingInputOwner.h"
#include "res/Language.h"
#include "res/SkinManifest.h"
#include "support/Shots.h"
#include "support/core/ScriptedPrompts.h"

namespace {

constexpr int kGain = 3650, kSlider = 3850;

struct InputPageLook : ::testing::Test {
  CKTV_Data tree;
  ScriptedPrompts prompts;
  RecordingInputOwner owner;
  std::vector<std::string> findings;

  void SetUp() override {
    g_MixSourceTable.Init();
    tree.BindAsDocumentTree();
    owner.tree = &tree;
  }
  void TearDown() override { language::Apply(false); }
  // A page on screen with `source` in AUX Mode `mode`, every input's
  // equaliser in `eqMode`.
  std::unique_ptr<CInPutDlg> Show(int source, int mode, int eqMode) {
    StartInputState(source, mode, 6, 0);
    {
      std::lock_guard lock(ModelMutex());
      for (int i = 0; i < 4; ++i) tree.GetMusicIn(i)->SetEqMode(eqMode);
    }
    auto page = std::make_unique<CInPutDlg>(&tree, &owner, prompts);
    page->show();
    QApplication::processEvents();
    return page;
  }
  // Whether `w` alone lays any opaque pixel.
  static bool Paints(QWidget* w) {
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qAlpha(img.pixel(x, y)) > 0) return true;
    return false;
  }
  static QRect On(QWidget* w, QWidget* page) {
    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
  }
  void Add(const QString& line) { findings.push_back(line.toStdString()); }
  void Report() {
    for (const std::string& f : findings) ADD_FAILURE() << f;
    std::printf("findings: %zu\n", findings.size());
  }
};

TEST_F(InputPageLook, EveryShownConnectorPlateHasItsCaptionAndLiesClearOfTheOthers) {
  for (bool zh : {false, true}) {
    language::Apply(zh);
    for (int mode = 0; mode < 3; ++mode) {
      auto page = Show(3, mode, 0);
      CInMode_Dlg* panel = page->Panel();
      std::vector<std::pair<int, QRect>> shown;
      for (const connector::Button& row : connector::Buttons()) {
        CBtnPng* b = panel->Button(row.id);
        if (!b || !b->isVisibleTo(panel)) continue;
        shown.push_back({row.id, b->geometry()});
        // The plate draws a picture (the caption is part of it, so the
        // picture's entry in the skin must carry one).
        const bool chinesePictures = zh && row.zh[0] != 0;
        for (int state = 0; state < 4; ++state) {
          const unsigned id = state < 3 ? (chinesePictures ? row.zh[state] : row.en[state])
                                        : (chinesePictures ? row.zhChecked : row.enChecked);
          const SkinFace* face = CSkinManifest::Find(SkinRes::Png, static_cast<int>(id));
          if (!face || !face->textId)
            Add(QStringLiteral("[%1] mode %2: plate %3, picture %4: %5")
                    .arg(zh ? "zh" : "en")
                    .arg(mode)
                    .arg(row.id)
                    .arg(id)
                    .arg(face ? "no caption" : "not in the skin"));
        }
        if (!Paints(b))
          Add(QStringLiteral("[%1] mode %2: plate %3 draws nothing")
                  .arg(zh ? "zh" : "en")
                  .arg(mode)
                  .arg(row.id));
        if (!panel->rect().contains(b->geometry()))
          Add(QStringLiteral("[%1] mode %2: plate %3 leaves the panel")
                  .arg(zh ? "zh" : "en")
                  .arg(mode)
                  .arg(row.id));
      }
      for (size_t i = 0; i < shown.size(); ++i)
        for (size_t k = i + 1; k < shown.size(); ++k) {
          const QRect over = shown[i].second.intersected(shown[k].second);
          if (!over.isEmpty())
            Add(QStringLiteral("[%1] mode %2: plates %3 and %4 overlap by %5 px")
                    .arg(zh ? "zh" : "en")
                    .arg(mode)
                    .arg(shown[i].first)
                    .arg(shown[k].first)
                    .arg(over.width()));
        }
    }
  }
  Report();
}

TEST_F(InputPageLook, InGeqModeNothingLiesOverABandsValueBoxOrFader) {
  for (bool zh : {false, true}) {
    language::Apply(zh);
    auto page = Show(3, 0, 1);
    for (int band = 0; band < CInPutDlg::kShownBands; ++band) {
      for (int id : {kGain + band, kSlider + band}) {
        QWidget* own = page->Control(id);
        ASSERT_NE(own, nullptr);
        const QRect at = On(own, page.get());
        for (QWidget* w : page->findChildren<QWidget*>()) {
          if (w == own || !w->isVisibleTo(page.get()) || w->isAncestorOf(own) ||
              own->isAncestorOf(w))
            continue;
          // The page's graph and the fields of the band's own column are
          // laid out beside it; anything over it is a fault.
          const QRect over = On(w, page.get()).intersected(at);
          if (!over.isEmpty())
            Add(QStringLiteral("[%1] band %2: %3 %4 lies %5x%6 px over control %7")
                    .arg(zh ? "zh" : "en")
                    .arg(band + 1)
                    .arg(w->metaObject()->className())
                    .arg(GetDlgCtrlID(w))
                    .arg(over.width())
                    .arg(over.height())
                    .arg(id));
        }
      }
    }
    for (qreal ratio : {1.0, 2.0}) {
      QPixmap pm(page->size() * ratio);
      pm.setDevicePixelRatio(ratio);
      page->render(&pm);
      shots::Save(pm, QStringLiteral("pages/input_look_geq_%1%2")
                          .arg(ratio > 1 ? "x2_" : "", zh ? "zh" : "en"));
    }
    QPixmap panel(page->Panel()->size() * 2);
    panel.setDevicePixelRatio(2);
    page->Panel()->render(&panel);
    shots::Save(panel, QStringLiteral("pages/input_look_panel_x2_%1").arg(zh ? "zh" : "en"));
  }
  Report();
}

}  // namespace
