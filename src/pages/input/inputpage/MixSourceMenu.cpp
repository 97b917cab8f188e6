/*
 * Builds, relabels and enables the Mixer source popup. Create adds seven untitled actions carrying
 * commands 174 to 180, then SetTexts names them, so a language change needs only SetTexts again.
 */
#include "pages/input/inputpage/MixSourceMenu.h"

#include <QAction>
#include <QMenu>

#include "res/Language.h"
#include "res/core/StringTable.h"

namespace mixsourcemenu {

QMenu* Create(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setProperty("menuId", kMenuId);
  for (int k = 0; k < kItems; ++k) menu->addAction(QString())->setData(kFirstCommand + k);
  SetTexts(menu);
  return menu;
}

void SetTexts(QMenu* menu) {
  const auto actions = menu->actions();
  // The size bound keeps a menu with fewer actions from being indexed past its end.
  for (int k = 0; k < kItems && k < actions.size(); ++k)
    actions[k]->setText(language::Text(strid::kInSource0 + k));
}

void Enable(QMenu* menu, const std::array<int, kItems>& availability) {
  const auto actions = menu->actions();
  for (int k = 0; k < kItems && k < actions.size(); ++k) actions[k]->setEnabled(availability[k] == 1);
}

}  // namespace mixsourcemenu
