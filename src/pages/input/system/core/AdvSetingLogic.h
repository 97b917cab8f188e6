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
#include <functional>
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

  // --- The hidden fields: levels 1..3 edit block 8 bytes 5..7 (the change
  // poll sends block 8 while connected), the time block 5 byte 2.
  enum HiddenField { kLevel1, kLevel2, kLevel3, kTime, kHiddenFields };
  static int HiddenStored(HiddenField field);
  // True when the byte changed; a value outside 0..255 stores nothing.
  bool CommitHidden(HiddenField field, int value);
  // Level 1 takes input only while the device flags block 5 byte 4.
  static bool LevelFieldEnabled();

  // --- Keyboard ring of the visible, enabled fields, in this order (the
  // dialog walks it with its key ring). `focusable` tells whether the field
  // of an id can take the focus now.
  static constexpr int kVkLeft = 0x25;
  static constexpr int kVkRight = 0x27;
  static constexpr int kAddressId = 2739;
  static constexpr int kNoiseId = 2765;
  static constexpr std::array<int, 11> kFocusOrder = {2731, 2791, 2792, 2734, kNoiseId, kAddressId,
                                                      2741, 2759, 2760, 2758, 2778};
  // The field WM_USER+602 focuses: the id's own when it can take the
  // focus, else the noise threshold.
  static int HoverFocus(int id, const std::function<bool(int)>& focusable);

 private:
  IAdvSetingOwner& m_owner;
  IPrompts& m_prompts;
  CKTV_Data* m_pData = nullptr;
  int m_row = 0;
};
