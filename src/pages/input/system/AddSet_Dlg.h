// The preset and mode panel: a window of its own without caption or
// border (its own taskbar entry), dragged by any point of its surface. Its
// start screen holds the link, language, Advanced and Mode selection
// buttons; its mode screen the six device presets (four fixed modes and two
// custom ones) and a return button. It opens on its start screen.
//
// A preset button asks the view for that device preset; the link notices
// the view passes on (OnLinkNotice) check the received preset or clear the
// marks after a link error. The Advanced button runs the fixed password
// through the view; accepted, the panel ends with OK and Advanced() is 1.
// The close button does nothing while a transfer runs, else it ends the
// panel with cancel; it never touches the view's progress window.
//
// UI thread only.
#pragma once

#include <QDialog>
#include <array>

#include "pages/input/system/core/PresetPanelLogic.h"

class CBitButton;
class IPresetPanelOwner;
class IPrompts;

class CAddSet_Dlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 325;
  static constexpr int kHeight = 620;

  CAddSet_Dlg(IPresetPanelOwner& owner, IPrompts& prompts, QWidget* parent = nullptr);

  int Advanced() const { return m_logic.Advanced(); }
  int Screen() const { return m_logic.Screen(); }

  // WM_USER+110 (wParam: the preset received) and WM_USER+154.
  void OnLinkNotice(int message, int wParam);

  void OnLinkButton();
  void OnMinimize();
  void OnCloseButton();
  void RecallPreset(int preset);
  void OnAdvanced();
  void OnModeSelection();
  void OnReturn();
  void OnLanguage();

  CBitButton* PresetButton(int preset) const { return m_presets[preset - 1]; }
  CBitButton* LinkButton() const { return m_link; }
  CBitButton* LanguageButton() const { return m_language; }
  CBitButton* AdvancedButton() const { return m_advanced; }
  CBitButton* ModeButton() const { return m_mode; }
  CBitButton* ReturnButton() const { return m_return; }
  CBitButton* CloseButton() const { return m_close; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void OnInitDialog();
  void ApplySkin();
  void ShowScreen();
  void ShowChecks();
  void OnPaint();
  void OnLButtonDown();

 private:
  CPresetPanelLogic m_logic;
  std::array<CBitButton*, CPresetPanelLogic::kPresets> m_presets{};
  CBitButton* m_mode = nullptr;
  CBitButton* m_return = nullptr;
  CBitButton* m_advanced = nullptr;
  CBitButton* m_minimize = nullptr;
  CBitButton* m_language = nullptr;
  CBitButton* m_link = nullptr;
  CBitButton* m_close = nullptr;
};
