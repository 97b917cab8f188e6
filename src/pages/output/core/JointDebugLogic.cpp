/*
 * Edits channel relations for the joint-debug dialog. Start copies each strip's mask into
 * m_matrix, BuildRelations derives up to four records from it, and FillLists splits the channels
 * between the channel list and the relation list by mode. Transfer moves selected channel rows
 * across, first offering to bring along partners that share a record. RemoveAll returns to the
 * start state. Ok prunes old links, writes the new masks to the strips and posts the apply
 * message.
 */
#include "pages/output/core/JointDebugLogic.h"

#include <algorithm>

#include "logic/Prompts.h"
#include "link/WindowMessages.h"
#include "res/core/StringTable.h"

// The starting channel is clamped to 0..7, so an index out of range picks the nearest end.
JointDebugLogic::JointDebugLogic(IJointDebugOwner& owner, bool joinMode, int channel, bool chinese)
    : m_owner(owner), m_joinMode(joinMode), m_channel(std::clamp(channel, 0, kChannels - 1)), m_chinese(chinese) {}

// Names are 1-based: channel 0 is filled in as "1".
std::string JointDebugLogic::ChannelName(int channel) const {
  return CStringTable::Fill(CStringTable::Text(strid::kJointChannelName, m_chinese), {std::to_string(channel + 1)});
}

// The diagonal is skipped, so a mask holding only its own bit counts as no partner.
bool JointDebugLogic::HasPartner(int ch) const {
  for (int j = 0; j < kChannels; ++j)
    if (j != ch && m_matrix[ch][j]) return true;
  return false;
}

// Scans from the last record down. A channel in records 1 and 3 gives 3.
int JointDebugLogic::LastRecordOf(int ch) const {
  for (int r = kRecords - 1; r >= 0; --r)
    if (InRecord(r, ch)) return r + 1;
  return 0;
}

bool JointDebugLogic::Related(int a, int b) const {
  for (int r = 0; r < kRecords; ++r)
    if (InRecord(r, a) && InRecord(r, b)) return true;
  return false;
}

bool JointDebugLogic::Listed(const std::vector<Row>& rows, int ch) const {
  return std::any_of(rows.begin(), rows.end(), [ch](const Row& r) { return r.channel == ch; });
}

void JointDebugLogic::Start() {
  for (int i = 0; i < kChannels; ++i) {
    const int mask = m_owner.StripMask(i);
    for (int j = 0; j < kChannels; ++j) m_matrix[i][j] = (mask >> j) & 1;
  }
  BuildRelations();
  FillLists();
}

// Each partnered channel not already in an earlier record starts a new record holding its matrix
// row. Example: outputs 0 and 1 both with mask 0b11 give record 0 = {0,1}; channel 1 is skipped. A
// fifth group finds no slot. m_usable is cleared here and set again by FillLists.
void JointDebugLogic::BuildRelations() {
  m_records = {};
  m_usable = {};
  int next = 0;
  for (int i = 0; i < kChannels && next < kRecords; ++i) {
    if (!HasPartner(i) || LastRecordOf(i)) continue;
    for (int j = 0; j < kChannels; ++j) m_records[next][j] = m_matrix[i][j];
    ++next;
  }
}

// New-group mode: the current channel's strip mask (or the channel alone, under id "1") fills the
// relation list. Join mode: the current channel stays in the channel list. Partnered channels not
// sharing a record with it go to the relation list under their record number, which marks that
// record usable. Channels with no partner appear in neither list.
void JointDebugLogic::FillLists() {
  m_channelRows.clear();
  m_relationRows.clear();
  m_selected.clear();
  const int c = m_channel;
  if (!m_joinMode) {
    if (HasPartner(c)) {
      const int mask = m_owner.StripMask(c);
      const std::string id = std::to_string(LastRecordOf(c));
      for (int i = 0; i < kChannels; ++i) {
        if ((mask >> i) & 1) m_relationRows.push_back({id, i});
        else m_channelRows.push_back({{}, i});
      }
    } else {
      for (int i = 0; i < kChannels; ++i) {
        if (i == c) m_relationRows.push_back({"1", i});
        else m_channelRows.push_back({{}, i});
      }
    }
  } else {
    for (int i = 0; i < kChannels; ++i) {
      if (i == c) {
        m_channelRows.push_back({{}, i});
      } else if (HasPartner(i)) {
        if (Related(i, c)) {
          m_channelRows.push_back({{}, i});
        } else {
          const int r = LastRecordOf(i);
          m_relationRows.push_back({std::to_string(r), i});
          if (r) m_usable[r - 1] = true;
        }
      }
    }
    SortRelations();
  }
  RenumberChannels();
}

// Ids are single digits from record numbers 0..4, so comparing the strings matches numeric order.
// Ties are ordered by the localized channel name.
void JointDebugLogic::SortRelations() {
  std::stable_sort(m_relationRows.begin(), m_relationRows.end(), [this](const Row& a, const Row& b) {
    if (a.id != b.id) return a.id < b.id;
    return ChannelName(a.channel) < ChannelName(b.channel);
  });
}

// Channel rows are numbered 1.. in list order after every change.
void JointDebugLogic::RenumberChannels() {
  for (size_t k = 0; k < m_channelRows.size(); ++k) m_channelRows[k].id = std::to_string(k + 1);
}

// Duplicates and out-of-range rows are dropped, then the rows are sorted. Transfer's reverse erase
// depends on ascending order.
void JointDebugLogic::SelectChannelRows(const std::vector<int>& rows) {
  m_selected.clear();
  for (int r : rows)
    if (r >= 0 && r < static_cast<int>(m_channelRows.size()) &&
        std::find(m_selected.begin(), m_selected.end(), r) == m_selected.end())
      m_selected.push_back(r);
  std::sort(m_selected.begin(), m_selected.end());
}

// A transfer needs a selection, and k must fit the mode: 0 in new-group mode, or a usable 1..4 in
// join mode. Otherwise nothing happens.
void JointDebugLogic::Transfer(int k) {
  if (m_selected.empty()) return;
  if (k == 0 ? m_joinMode : (!m_joinMode || !RelationUsable(k))) return;
  // Channels whose strip mask holds another channel bring their partners up.
  bool anyPartnered = false;
  for (int r : m_selected) {
    const int ch = m_channelRows[r].channel;
    // ~(1 << ch) drops the channel's own bit, and 0xFF keeps only the eight channel bits.
    if (m_owner.StripMask(ch) & ~(1 << ch) & 0xFF) anyPartnered = true;
  }
  if (anyPartnered) {
    // The loop runs over a copy because a Yes appends to m_selected. Partners added that way are
    // not asked about themselves. Any answer other than Yes or No abandons the transfer before any
    // row moves.
    const std::vector<int> chosen = m_selected;
    for (int r : chosen) {
      const int ch = m_channelRows[r].channel;
      if (!HasPartner(ch)) continue;
      std::vector<int> partnerRows;
      for (int rec = 0; rec < kRecords; ++rec) {
        if (!InRecord(rec, ch)) continue;
        for (int row = 0; row < static_cast<int>(m_channelRows.size()); ++row) {
          const int other = m_channelRows[row].channel;
          if (other == ch || !InRecord(rec, other)) continue;
          if (std::find(m_selected.begin(), m_selected.end(), row) != m_selected.end()) continue;
          if (std::find(partnerRows.begin(), partnerRows.end(), row) == partnerRows.end()) partnerRows.push_back(row);
        }
      }
      if (partnerRows.empty()) continue;
      std::string text = ChannelName(ch) + std::string(CStringTable::Text(strid::kJointAskWith, m_chinese));
      for (int row : partnerRows)
        text += CStringTable::Fill(CStringTable::Text(strid::kJointPartnerName, m_chinese),
                                   {std::to_string(m_channelRows[row].channel + 1)});
      text += CStringTable::Text(strid::kJointAskAddPartners, m_chinese);
      const int answer = m_owner.AskYesNo(text);
      if (answer == prompt::kYes) {
        m_selected.insert(m_selected.end(), partnerRows.begin(), partnerRows.end());
        std::sort(m_selected.begin(), m_selected.end());
      } else if (answer != prompt::kNo) {
        return;
      }
    }
  }
  // Channels are collected before the erase, and rows are erased from the highest index down so
  // the lower indexes stay valid.
  std::vector<int> moving;
  for (int r : m_selected) moving.push_back(m_channelRows[r].channel);
  for (auto it = m_selected.rbegin(); it != m_selected.rend(); ++it) m_channelRows.erase(m_channelRows.begin() + *it);
  // New group: the moved channels and those already in the relation list merge, sorted by channel,
  // under the first existing row's id (empty if that list was empty). Join: the rows take k as
  // their id, and k is remembered for Ok.
  if (k == 0) {
    const std::string id = m_relationRows.empty() ? std::string() : m_relationRows.front().id;
    for (const Row& r : m_relationRows) moving.push_back(r.channel);
    std::sort(moving.begin(), moving.end());
    m_relationRows.clear();
    for (int ch : moving) m_relationRows.push_back({id, ch});
  } else {
    m_relation = std::to_string(k);
    for (int ch : moving) m_relationRows.push_back({m_relation, ch});
    SortRelations();
  }
  RenumberChannels();
  m_selected.clear();
  m_changed = true;
}

// Rebuilds from m_matrix as Start read it; the strips are not read again, since nothing is written
// to them before Ok.
void JointDebugLogic::RemoveAll() {
  if (!m_changed) return;
  BuildRelations();
  FillLists();
  m_relation.clear();
  m_changed = false;
}

// A channel left behind drops the partners that moved into the relation
// being made; relations nobody touched stay whole.
void JointDebugLogic::Prune() {
  // The partner bits come from m_matrix, the start state. Each clear rereads the strip's current
  // mask, so several clears on one channel accumulate.
  for (const Row& row : m_channelRows) {
    const int k = row.channel;
    for (int a = 0; a < kChannels; ++a) {
      if (a == k || !m_matrix[k][a] || !Listed(m_relationRows, a)) continue;
      m_owner.SetStripMask(k, m_owner.StripMask(k) & ~(1 << a));
    }
  }
}

// Every member gets the union of the members' bits; members 0, 2, 5 all get 0b100101 = 37. An
// empty list writes nothing.
void JointDebugLogic::WriteMasks(const std::vector<int>& members) {
  int mask = 0;
  for (int m : members) mask |= 1 << m;
  for (int m : members) m_owner.SetStripMask(m, mask);
}

// New-group mode writes every relation row and posts the current channel with 0. Join mode writes
// only the rows carrying the chosen relation's id, then posts that record's lowest channel with 1.
bool JointDebugLogic::Ok() {
  // Nothing transferred: the dialog closes and changes nothing.
  if (!m_changed) return true;
  std::vector<int> members;
  if (!m_joinMode) {
    Prune();
    for (const Row& r : m_relationRows) members.push_back(r.channel);
    WriteMasks(members);
    m_owner.PostViewMessage(UM_APPLY_LINK_GROUP, m_channel, 0);
    return true;
  }
  // m_relation is set only by a join transfer with k 1..4, so its last character minus '1' gives
  // the record index: "3" → 2. Without a valid record Ok returns false and the dialog stays open.
  const int rel = m_relation.empty() ? -1 : m_relation.back() - '1';
  int first = -1;
  if (rel >= 0 && rel < kRecords)
    for (int ch = 0; ch < kChannels && first < 0; ++ch)
      if (InRecord(rel, ch)) first = ch;
  if (first < 0) return false;
  Prune();
  for (const Row& r : m_relationRows)
    if (r.id == m_relation) members.push_back(r.channel);
  WriteMasks(members);
  m_owner.PostViewMessage(UM_APPLY_LINK_GROUP, first, 1);
  return true;
}
