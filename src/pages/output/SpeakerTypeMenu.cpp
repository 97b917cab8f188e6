/*
 * Holds one process-wide popup of speaker types, created on first use by Menu() and filled by
 * Build. Each checkable action carries kFirstCommand plus its type code as data and is stored in
 * g_actions under that code, so Action() can find it. Codes run 0..30: 0 is the no-type entry and
 * the rest are spread over the front, rear, centre and sub submenus. Rebuild empties and refills
 * the same menu object, while Reset deletes it so the next Menu() starts over.
 */
#include "pages/output/SpeakerTypeMenu.h"

#include <QAction>
#include <QMenu>
#include <array>
#include <vector>

#include "res/Language.h"
#include "res/core/StringTable.h"

namespace speakermenu {

namespace {

QMenu* g_SpeakerTypeMenu = nullptr;
// One slot per code 0..30, filled as Build adds each type.
std::array<QAction*, 31> g_actions{};

// Types of one side by driver range: tweeter, midrange, woofer, midrange and
// tweeter, midrange and woofer, full range.
constexpr int kFrontLeft[] = {1, 2, 3, 4, 5, 6};
constexpr int kFrontRight[] = {7, 8, 9, 10, 11, 12};
// The rear sides mix codes 13..18 with 25..30 so each side has six entries in the same role order
// as the front.
constexpr int kRearLeft[] = {13, 25, 14, 26, 27, 15};
constexpr int kRearRight[] = {16, 28, 17, 29, 30, 18};
constexpr int kCentre[] = {19, 20, 21};
// The centre's three entries use the first, third and sixth role texts: tweeter, woofer and full
// range.
constexpr int kCentreRoles[] = {strid::kOutRoleTweeter, strid::kOutRoleTweeter + 2, strid::kOutRoleTweeter + 5};
constexpr int kSubs[] = {22, 23, 24};

void AddType(QMenu* menu, int code, int textId) {
  QAction* a = menu->addAction(language::Text(textId));
  a->setCheckable(true);
  a->setData(kFirstCommand + code);
  g_actions[code] = a;
}

void AddSide(QMenu* parent, int sideText, const int (&types)[6]) {
  QMenu* side = parent->addMenu(language::Text(sideText));
  for (int r = 0; r < 6; ++r) AddType(side, types[r], strid::kOutRoleTweeter + r);
}

void Build() {
  // Emptied first so no slot keeps a pointer from an earlier build.
  g_actions = {};
  QMenu* m = g_SpeakerTypeMenu;
  AddType(m, 0, strid::kOutMenuNull);
  QMenu* front = m->addMenu(language::Text(strid::kOutMenuFront));
  AddSide(front, strid::kOutMenuLeft, kFrontLeft);
  AddSide(front, strid::kOutMenuRight, kFrontRight);
  QMenu* rear = m->addMenu(language::Text(strid::kOutMenuRear));
  AddSide(rear, strid::kOutMenuLeft, kRearLeft);
  AddSide(rear, strid::kOutMenuRight, kRearRight);
  QMenu* centre = m->addMenu(language::Text(strid::kOutMenuCenter));
  for (int r = 0; r < 3; ++r) AddType(centre, kCentre[r], kCentreRoles[r]);
  QMenu* subs = m->addMenu(language::Text(strid::kOutMenuSub));
  for (int r = 0; r < 3; ++r) AddType(subs, kSubs[r], strid::kOutSubLeft + r);
}

}  // namespace

QMenu* Menu() {
  if (!g_SpeakerTypeMenu) {
    g_SpeakerTypeMenu = new QMenu;
    Build();
  }
  return g_SpeakerTypeMenu;
}

void Rebuild() {
  Menu()->clear();  // deletes the submenus' actions with them
  // The submenus are direct children of the menu and are deleted here, so Build does not leave the
  // old ones beside the new.
  for (QMenu* sub : g_SpeakerTypeMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) delete sub;
  Build();
}

QAction* Action(int code) {
  Menu();
  // Calling Menu() first builds the table if needed; codes outside 0..30 give null.
  return code >= 0 && code < static_cast<int>(g_actions.size()) ? g_actions[code] : nullptr;
}

void Reset() {
  // The next Menu() call creates and fills a new menu.
  delete g_SpeakerTypeMenu;
  g_SpeakerTypeMenu = nullptr;
  g_actions = {};
}

}  // namespace speakermenu
