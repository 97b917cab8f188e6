// Lets the installer pick one of the four joint-debugging link groups to
// join; the opener enables the choices. The "4" button is the default, so
// Enter picks group 4; Escape cancels with no group. Nothing in the program
// opens it yet. UI thread only.
#pragma once

#include <QDialog>
#include <array>

class CTransparentStatic;
class QPushButton;

class CChangeGroupNum : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 964;
  static constexpr int kIdGroup1 = 2819, kIdGroup2 = 2820, kIdGroup3 = 2821, kIdGroup4 = 1, kIdPrompt = 2834;

  explicit CChangeGroupNum(QWidget* parent = nullptr);

  // Group 1..4 may be chosen; all start off.
  void EnableGroup(int group, bool on);
  void OnInitDialog();
  int exec() override;
  void OnOK();
  void reject() override;

  int Chosen() const { return m_nGroup; }
  // The button of group 1..4.
  QPushButton* GroupButton(int group) const;
  CTransparentStatic* Prompt() const { return m_stPrompt; }

 private:
  void Choose(int group);

  std::array<QPushButton*, 4> m_btnGroup{};
  CTransparentStatic* m_stPrompt = nullptr;
  std::array<int, 4> m_bEnable{};
  int m_nGroup = 0;
};
