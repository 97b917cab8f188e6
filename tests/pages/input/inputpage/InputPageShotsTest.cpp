// Pictures of the input page for people to look at, in both languages:
// PEQ and GEQ, greyed, AUX Modes 0, 1 and 2, source AUX2 (no music input)
// and the Mixer popup open over the page.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <gtest/gtest.h>

#include <mutex>

#include "controls/widgets/BitButton.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/MixSourceTable.h"
#include "model/Music_InData.h"
#include "pages/input/inputpage/InPutDlg.h"
#include "pages/input/inputpage/core/RecordingInputOwner.h"
#include "res/Language.h"
#include "support/Shots.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// One page state to photograph: the source, AUX Mode and grey-out value passed to StartInputState,
// the equaliser mode given to every input, and whether the Mixer popup is drawn over the page.
struct Scene {
  const char* name;
  int source, mode, grey, eqMode;
  bool popup;
};

// Takes the page's own grab. For a popup scene it then opens the Mixer menu through
// OnMixerSourceButton and runs events so the menu is shown and laid out. It paints the menu's grab
// onto the picture at the menu's global position mapped into page coordinates. Finally it hides
// the menu so it does not stay open into the next scene.
QPixmap Shot(CInPutDlg& page, bool popup) {
  QPixmap pm = page.grab();
  if (!popup) return pm;
  page.OnMixerSourceButton();
  QMenu* menu = page.MixerMenu();
  QApplication::processEvents();
  QPainter p(&pm);
  p.drawPixmap(page.mapFromGlobal(menu->pos()), menu->grab());
  menu->hide();
  return pm;
}

}  // namespace

TEST(InputPageShotsTest, EveryStateInBothLanguages) {
  const Scene scenes[] = {
      {"peq", 1, 0, 0, 0, false},  {"geq", 0, 0, 0, 1, false},   {"greyed", 2, 0, 1, 0, false},
      {"aux_mode1", 3, 1, 0, 0, false}, {"aux_mode2", 3, 2, 0, 1, false}, {"source4", 4, 0, 0, 0, false},
      {"popup", 1, 0, 0, 0, true},
  };
  for (bool zh : {false, true}) {
    for (const Scene& s : scenes) {
      SCOPED_TRACE(s.name);
      language::Apply(zh);
      // Each scene gets a freshly initialised mix table and its own tree bound as the document, so
      // no earlier scene's state can reach its picture. The language is applied before the page is
      // built.
      g_MixSourceTable.Init();
      CKTV_Data tree;
      tree.BindAsDocumentTree();
      StartInputState(s.source, s.mode, 6, s.grey);
      {
        std::lock_guard lock(ModelMutex());
        for (int i = 0; i < 4; ++i) {
          CMusic_InData* in = tree.GetMusicIn(i);
          in->SetEqMode(s.eqMode);
          // Gives the bands varied fader positions around 200. For example, b=0 gives
          // 200+0-45=155, b=1 gives 200+37-45=192, and b=2 gives 200+74-45=229. Every value lies
          // in 155..244.
          for (int b = 0; b < 15; ++b) in->GetFilter(b)->SetGainFromSlider(200 + ((b * 37) % 90) - 45);
        }
      }
      ScriptedPrompts prompts;
      RecordingInputOwner owner;
      CInPutDlg page(&tree, &owner, prompts);
      page.show();
      QApplication::processEvents();
      const QString path =
          shots::Save(Shot(page, s.popup), QString("pages/input_%1_%2").arg(s.name).arg(zh ? "zh" : "en"));
      EXPECT_TRUE(QFileInfo(path).size() > 0);
      // Every scene, popup or not, in either language, must leave the page at 1248x652.
      EXPECT_EQ(page.size(), QSize(1248, 652));
    }
  }
}
