// Asks whether the output map is to be cleared or restored to the default
// map. It only returns the choice; the output page carries it out.
// Escape and the close box cancel like the Cancel button.
// UI thread only.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class CReMap_Dlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 711;
  static constexpr int kIdDefault = 2768, kIdText = 2769;
  // Choices.
  static constexpr int kCancelled = 0, kClear = 1, kDefault = 2;

  explicit CReMap_Dlg(QWidget* parent = nullptr);

  void OnInitDialog();
  void OnOK();
  void OnDefault();
  void OnCancel();
  void reject() override { OnCancel(); }

  int Choice() const { return m_nChoice; }
  QPushButton* Button(int id) const;
  QLabel* Text() const { return m_stText; }

 private:
  QLabel* m_stText = nullptr;
  QPushButton* m_btnReset = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnDefault = nullptr;
  int m_nChoice = kClear;
};
