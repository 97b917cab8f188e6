/*
 * Creates the form's three popup menus once and refills the presets and options menus before each
 * popup. Each action carries its item id and calls the form's command callback with it. Create
 * must run before any Show call, as the menu pointers are null until then.
 */
#include "app/FormMenus.h"

#include <QCursor>

#include "link/LinkController.h"
#include "logic/FormLanguage.h"
#include "logic/FormLayout.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "res/Language.h"

namespace {

// The menu opens this far below its button.
constexpr int kMenuGap = 2;

}  // namespace

void FormMenus::Create() {
  m_presetsMenu = new QMenu(&m_form);
  m_optionsMenu = new QMenu(&m_form);
  m_linkMenu = new QMenu(&m_form);
}

void FormMenus::ShowPresets() {
  Fill(m_presetsMenu, formlang::kMenuPresets);
  Show(m_presetsMenu, form::kPresetsMenu);
}

void FormMenus::ShowOptions() {
  Fill(m_optionsMenu, formlang::kMenuOptions);
  Show(m_optionsMenu, form::kOptionsMenu);
}

void FormMenus::Fill(QMenu* menu, int menuId) {
  // clear() drops the previous actions together with their triggered connections, so a refill does
  // not run a command twice.
  menu->clear();
  const bool connected = m_link.IsConnected();
  for (const formlang::MenuItem& item : formlang::MenuItems(menuId)) {
    // Id 0 in the menu table marks a separator.
    if (item.id == 0) {
      menu->addSeparator();
      continue;
    }
    const int textId = formlang::MenuItemText(item, g_Chinese != 0, m_systemChinese);
    QAction* action = menu->addAction(language::Text(textId));
    action->setData(item.id);
    // Whether an item is enabled follows the link's connection state at fill time; it does not
    // change while the menu stays open.
    action->setEnabled(formlang::MenuItemEnabled(item, connected));
    QObject::connect(action, &QAction::triggered, &m_form, [this, id = item.id] { m_command(id); });
  }
}

void FormMenus::Show(QMenu* menu, int buttonId) {
  auto it = m_controls.find(buttonId);
  QWidget* button = it == m_controls.end() ? nullptr : it->second;
  // Just below the button's bottom-left corner, or at the cursor when the button is not in the
  // control map.
  const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height() + kMenuGap)) : QCursor::pos();
  m_openMenu = menu;
  // Not exec(): the form keeps running (and tests keep control) while the
  // menu is up; the chosen item arrives through its action.
  menu->popup(at);
}

void FormMenus::ShowConnect(const std::vector<LinkMenuItem>& items) {
  m_linkMenu->clear();
  for (const LinkMenuItem& item : items) {
    QAction* action = m_linkMenu->addAction(QString::fromStdString(item.text));
    action->setData(item.id);
    QObject::connect(action, &QAction::triggered, &m_form, [this, id = item.id] { m_command(id); });
  }
  Show(m_linkMenu, form::kConnect);
}
