// Pieces the settings dialogs share: placing a template item, the
// noise-gate threshold field and switch, and the key rule of the dialogs
// with fields (Enter and Esc move the focus to the dialog, so a typed value
// commits as its field loses the focus, and never close it).
#pragma once

class CBitButton;
class CNumEdit;
class CNumSpin;
class QDialog;
class QWidget;

namespace settingsbuild {

// Gives w its template id, place (units of the settings templates) and
// visibility; a hidden item is also disabled.
void Place(QWidget* w, int id, int x, int y, int width, int height, bool visible);
// The threshold field (20 "OFF" .. 80), loaded from byte 5.3 by the one rule.
void SetupThreshold(CNumSpin* spin, CNumEdit* edit);
void LoadThreshold(CNumSpin* spin);
// The switch's faces (off 1215, on 1216) and its state from byte 5.3.
void SetupSwitch(CBitButton* button);
// Filters Enter and Esc for `dialog` and every child it has now.
void InstallKeyRule(QDialog* dialog);
// The dark back of the current language at its own size from (0, 0).
void PaintDarkBack(QWidget* w);

}  // namespace settingsbuild
