/*
 * Checks the form's fixed tables. These are the two-way mapping between selector items and source
 * codes, which menu items are enabled offline and online, and the language item's text. The test
 * also covers the per-language button faces and backgrounds, and that each layout control appears
 * once and fits inside the template.
 */
#include "logic/FormLanguage.h"

#include <gtest/gtest.h>

#include <set>

#include "logic/FormLayout.h"
#include "logic/ViewTextIds.h"

namespace {

using namespace formlang;

TEST(FormLanguage, SelectorItemsAndCodesMapBothWays) {
  const struct {
    int item, code;
  } rows[] = {{0, 1}, {1, 3}, {2, 0}, {3, 2}};
  for (const auto& r : rows) {
    EXPECT_EQ(InputCodeOfItem(r.item), r.code);
    EXPECT_EQ(MixerCodeOfItem(r.item), r.code);
    EXPECT_EQ(InputItemOfCode(r.code), r.item);
    EXPECT_EQ(MixerItemOfCode(r.code), r.item);
  }
  // Code 255 and the unknown code 4 both land on the mixer's off item, and that item maps back to
  // 255.
  EXPECT_EQ(MixerItemOfCode(255), kMixerOffItem);
  EXPECT_EQ(MixerItemOfCode(4), kMixerOffItem);
  EXPECT_EQ(MixerCodeOfItem(4), 255);
  EXPECT_EQ(InputItemOfCode(4), -1);  // AUX 2 has no item: the selection stays
  // An item outside its list names no source, so choosing it changes nothing.
  for (int item : {-1, 4, 7}) EXPECT_EQ(InputCodeOfItem(item), -1) << item;
  for (int item : {-1, 5}) EXPECT_EQ(MixerCodeOfItem(item), -1) << item;
}

TEST(FormLanguage, MenusGreyTheDeviceItemsOnlyWhileOffline) {
  std::set<int> offline, online;
  for (const MenuItem& item : MenuItems(kMenuPresets)) {
    // Entries with id 0 are skipped, so only real commands count.
    if (item.id == 0) continue;
    if (MenuItemEnabled(item, false)) offline.insert(item.id);
    if (MenuItemEnabled(item, true)) online.insert(item.id);
  }
  // Offline, only 723 and 725 stay enabled. Online, all seven ids from 720 to 726 are.
  EXPECT_EQ(offline, (std::set<int>{723, 725}));
  EXPECT_EQ(online, (std::set<int>{720, 721, 722, 723, 724, 725, 726}));
  for (const MenuItem& item : MenuItems(kMenuOptions)) EXPECT_TRUE(MenuItemEnabled(item, false)) << item.id;
  EXPECT_EQ(MenuItems(kMenuPresets).size(), 9u);
  EXPECT_EQ(MenuItems(kMenuOptions).size(), 7u);
}

TEST(FormLanguage, LanguageItemNamesTheOtherLanguage) {
  const MenuItem& language = MenuItems(kMenuOptions)[0];
  ASSERT_EQ(language.id, kCmdLanguage);
  // Of the flag pairs shown, only false with true switches the language item to its other text.
  EXPECT_EQ(MenuItemText(language, true, true), textid::kMenuLanguage);
  EXPECT_EQ(MenuItemText(language, false, false), textid::kMenuLanguage);
  EXPECT_EQ(MenuItemText(language, false, true), textid::kMenuLanguageChineseLocale);
}

TEST(FormLanguage, FacesOfBothLanguagesDifferAndEveryButtonIsOnTheForm) {
  for (const ButtonFaces& b : BitButtons()) {
    // Every bitmap button must exist on the form, and its two language faces must differ.
    EXPECT_NE(form::FindControl(b.id), nullptr) << b.id;
    EXPECT_NE(b.chinese, b.english) << b.id;
  }
  // Each of the four background cases gives a distinct value, so both flags take part in the
  // choice.
  EXPECT_EQ(Background(true, false), 285u);
  EXPECT_EQ(Background(false, false), 284u);
  EXPECT_EQ(Background(true, true), 1208u);
  EXPECT_EQ(Background(false, true), 1209u);
  EXPECT_EQ(ConnectFaces(true, false), (std::array<unsigned, 3>{8743, 8752, 8752}));
  EXPECT_EQ(ConnectFaces(false, true), (std::array<unsigned, 3>{8751, 8740, 8740}));
  EXPECT_EQ(MenuButtonFaces(8801, true), (Faces{8701, 8701, 8701, 8710, 8710, 8710}));
  EXPECT_EQ(MenuButtonFaces(8802, false), (Faces{8721, 8721, 8721, 8731, 8731, 8731}));
}

TEST(FormLayout, EveryControlHasOneRowInsideTheTemplate) {
  std::set<int> ids;
  for (const form::FormControl& c : form::Controls()) {
    EXPECT_TRUE(ids.insert(c.id).second) << c.id;
    // 853 and 400 are the template's right and bottom edges, which no control may pass.
    EXPECT_LE(c.x + c.width, 853) << c.id;
    EXPECT_LE(c.y + c.height, 400) << c.id;
  }
}

}  // namespace
