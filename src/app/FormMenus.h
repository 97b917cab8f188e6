// The main form's popup menus: presets and options (filled afresh from the
// form's menu table each time, items enabled by the link's state) and the
// link choice the link controller asks for. A chosen item comes back as the
// form's command by id. Menus pop up without exec(), so the form keeps
// running while one is open.
//
// UI thread only.
#pragma once

#include <QMenu>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

#include "link/LinkSink.h"

class CLinkController;
class QWidget;

class FormMenus {
 public:
  FormMenus(QWidget& form, const std::map<int, QWidget*>& controls, CLinkController& link, bool systemChinese,
            std::function<void(int)> command)
      : m_form(form), m_controls(controls), m_link(link), m_systemChinese(systemChinese),
        m_command(std::move(command)) {}

  // Makes the three menus, children of the form (at form set-up).
  void Create();
  void ShowPresets();
  void ShowOptions();
  void ShowConnect(const std::vector<LinkMenuItem>& items);
  // The popup menu shown last, while open.
  QMenu* OpenMenu() const { return m_openMenu; }

 private:
  void Fill(QMenu* menu, int menuId);
  void Show(QMenu* menu, int buttonId);

  QWidget& m_form;
  const std::map<int, QWidget*>& m_controls;
  CLinkController& m_link;
  bool m_systemChinese;
  std::function<void(int)> m_command;
  QMenu* m_presetsMenu = nullptr;
  QMenu* m_optionsMenu = nullptr;
  QMenu* m_linkMenu = nullptr;
  QPointer<QMenu> m_openMenu;
};
