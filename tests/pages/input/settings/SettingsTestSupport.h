// Shared pieces of the settings dialogs' tests: the field boxes recorded
// instead of shown, the check that another thread can take both locks, and
// the installer's clicks and typing.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTest>

#include "controls/fields/FieldPrompt.h"
#include "controls/fields/NumEdit.h"
#include "pages/input/settings/core/RecordingSettingsOwner.h"
#include "support/WidgetTestUtil.h"
#include "support/core/ScriptedPrompts.h"

namespace settingstest {

// Routes the value fields' message boxes to `prompts` for the scope.
class FieldBoxes {
 public:
  explicit FieldBoxes(ScriptedPrompts& prompts) {
    fieldprompt::SetMessageBoxHook([&prompts](const QString& text, int style, int code) {
      return prompts.MessageBox(text.toStdString(), style, code);
    });
  }
  ~FieldBoxes() { fieldprompt::SetMessageBoxHook({}); }
};

inline void ExpectLocksFree() { RecordingSettingsOwner::ExpectNoLockHeld(); }

inline void Click(QWidget* w) {
  wt::Press(w, {5, 5});
  wt::Release(w, {5, 5});
}

// Shows the dialog as the active window, so fields take and lose the focus.
inline void ShowActive(QDialog& dlg) {
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
}

// Replaces the field's text as the installer types it.
inline void Type(CNumEdit* edit, const QString& text) {
  edit->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(wt::WaitUntil([&] { return edit->hasFocus(); }));
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace settingstest
