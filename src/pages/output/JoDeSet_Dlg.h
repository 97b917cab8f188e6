// The joint-debug editor: two report lists, the channels that can be moved
// and the joint-debug relations, with ">>" (new group) or ">>1".. ">>4"
// (join a relation), "<<" (start again) and OK. The lists show what
// JointDebugLogic holds; the view's strips' masks are reached only through
// the owner it is given. Opened by the strip's link menu (962) through the
// view, modally.
//
// UI thread only.
#pragma once

#include <QDialog>
#include <memory>

#include "pages/output/core/JointDebugLogic.h"

class QLabel;
class QPushButton;
class QTableWidget;

class CJoDeSet_Dlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 963;
  static constexpr int kIdChannels = 2832, kIdRelations = 2833, kIdAdd = 2819, kIdRemoveAll = 2820,
                       kIdChannelsTitle = 2835, kIdRelationsTitle = 2836;
  // ">>1" .. ">>4".
  static constexpr int kIdTo[4] = {2822, 2821, 2823, 2824};

  // `joinMode` false: new-group mode. `channel` is the opening strip's output.
  CJoDeSet_Dlg(IJointDebugOwner& owner, bool joinMode, int channel, QWidget* parent = nullptr);
  ~CJoDeSet_Dlg() override;

  void OnInitDialog();
  void OnAdd();
  void OnToRelation(int k);
  void OnRemoveAll();
  void OnOK();

  QTableWidget* Channels() const { return m_listChannels; }
  QTableWidget* Relations() const { return m_listRelations; }
  QPushButton* Button(int id) const;
  const JointDebugLogic& Logic() const { return *m_logic; }

 private:
  void ShowLists();
  void OnChannelSelection();

  IJointDebugOwner& m_owner;
  bool m_joinMode;
  int m_channel;
  std::unique_ptr<JointDebugLogic> m_logic;
  QTableWidget* m_listChannels = nullptr;
  QTableWidget* m_listRelations = nullptr;
  QLabel* m_stChannelsTitle = nullptr;
  QLabel* m_stRelationsTitle = nullptr;
  QPushButton* m_btnAdd = nullptr;
  QPushButton* m_btnRemoveAll = nullptr;
  QPushButton* m_btnTo[4] = {};
  QPushButton* m_btnOK = nullptr;
};
