// The joint-debug editor's logic: relations between channels 1..8 (the
// first eight outputs) kept as the strips' link masks, bit j of output i's
// mask meaning output j is linked with it. New-group mode collects channels
// into one relation; join mode adds channels to one of up to four existing
// relations. OK writes the members' masks into the strips and asks the view
// to apply the group (WM_USER+302). No Qt; the dialog shows the two lists.
//
// UI thread only; holds no lock.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the editor needs of the view: the masks of its strips, the apply
// message and the partner question (an IPrompts answer).
class IJointDebugOwner {
 public:
  virtual ~IJointDebugOwner() = default;
  virtual int StripMask(int output) const = 0;
  virtual void SetStripMask(int output, int mask) = 0;
  virtual void PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) = 0;
  // A yes/no question; prompt::kYes, kNo or anything else to abandon.
  virtual int AskYesNo(const std::string& text) = 0;
};

class JointDebugLogic {
 public:
  static constexpr int kChannels = 8, kRecords = 4;
  struct Row {
    std::string id;  // the ID column
    int channel;     // 0..7
    bool operator==(const Row&) const = default;
  };

  JointDebugLogic(IJointDebugOwner& owner, bool joinMode, int channel, bool chinese);

  // Dialog start: relations from the strips' masks, both lists filled.
  void Start();
  // The channel list's selection (row indexes; others ignored).
  void SelectChannelRows(const std::vector<int>& rows);
  // ">>" (k 0, new-group mode) or ">>k" (k 1..4, join mode, usable relation).
  void Transfer(int k);
  // "<<": back to the start state when something was transferred.
  void RemoveAll();
  // OK: true when the dialog closes.
  bool Ok();

  const std::vector<Row>& ChannelRows() const { return m_channelRows; }
  const std::vector<Row>& RelationRows() const { return m_relationRows; }
  bool RelationUsable(int k) const { return k >= 1 && k <= kRecords && m_usable[k - 1]; }
  bool JoinMode() const { return m_joinMode; }
  bool Changed() const { return m_changed; }
  std::string ChannelName(int channel) const;

 private:
  bool HasPartner(int ch) const;
  bool InRecord(int r, int ch) const { return m_records[r][ch] != 0; }
  // Number 1..4 of the last record holding `ch`, 0 for none.
  int LastRecordOf(int ch) const;
  bool Related(int a, int b) const;
  void BuildRelations();
  void FillLists();
  void SortRelations();
  void RenumberChannels();
  bool Listed(const std::vector<Row>& rows, int ch) const;
  void Prune();
  void WriteMasks(const std::vector<int>& members);

  IJointDebugOwner& m_owner;
  bool m_joinMode;
  int m_channel;
  bool m_chinese;
  std::array<std::array<int, kChannels>, kChannels> m_matrix{};
  std::array<std::array<int, kChannels>, kRecords> m_records{};
  std::array<bool, kRecords> m_usable{};
  std::vector<Row> m_channelRows, m_relationRows;
  std::vector<int> m_selected;  // rows of the channel list
  bool m_changed = false;
  std::string m_relation;
};
