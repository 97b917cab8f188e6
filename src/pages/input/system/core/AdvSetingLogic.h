// What the network, noise gate and limiter dialog decides without its
// widgets: the address and port it takes over, the limiter of the selected output, the Mixer source of
// system block 8, the display option and the list's link marks.
//
// Address and port are checked before anything is applied: a refused text
// shows one message and leaves g_DeviceIp and g_DevicePort as they were.
// The limiter release is shown as the code + 50 ms and stored as shown - 50.
// Limiter edits reach the selected output only; its setter marks the
// limiter group and the change poll sends it.
//
// Locks: each write holds ModelMutex() for itself only; no lock is held
// across a message box or a call into the owner. UI thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CKTV_Data;
class CKTV_OutData;
class IAdvSetingOwner;
class IPrompts;

class CAdvSetingLogic {
 public:
  static constexpr int kRows = 8;  // outputs 1..8
  static constexpr int kReleaseShownMin = 50;
  static constexpr int kReleaseShownMax = 5000;
  static constexpr int kThresholdMax = 420;
  static constexpr int kAttackMax = 206;

  CAdvSetingLogic(IAdvSetingOwner& owner, IPrompts& prompts, CKTV_Data* root)
      : m_owner(owner), m_prompts(prompts), m_pData(root) {}

  CKTV_Data* Data() const { return m_pData; }

  // --- Network. The address Apply took (canonical), or nothing when a
  // message was shown and nothing changed.
  std::optional<std::string> Apply(std::string_view address, std::string_view port);

  // The WIFI module back to its factory settings: system command 65 with
  // the notify flag; the view shows the progress and handles the answer.
  void LoadDefault();

  // --- Limiter of the selected row.
  int SelectedRow() const { return m_row; }
  // Rows outside 0..7 are ignored; true when the selection moved.
  bool SelectRow(int row);
  CKTV_OutData* Output() const;
  struct Limiter {
    int threshold = 0;
    int attack = 0;
    int releaseShown = kReleaseShownMin;
  };
  Limiter Load() const;
  // Each returns true when the model changed.
  bool CommitThreshold(int code);
  bool CommitAttack(int code);
  bool CommitReleaseShown(int shown);

  // --- Link marks of the list: column 2 "Edit", column 3 red "Link".
  struct RowMark {
    bool edit = false;
    bool link = false;
  };
  std::array<RowMark, kRows> Marks() const;

  // --- Mixer source item k (0..6, 6 OFF); true when stored and sent.
  bool SetMixSource(int k);
  // The popup's enabled items.
  static std::array<bool, 7> MixSourceEnabled();

  // --- Display option: the new g_LineSetting after a click.
  int ToggleLineSetting();

 private:
  IAdvSetingOwner& m_owner;
  IPrompts& m_prompts;
  CKTV_Data* m_pData = nullptr;
  int m_row = 0;
};
