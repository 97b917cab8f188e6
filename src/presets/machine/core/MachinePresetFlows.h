// Load, save-as and delete of the device's six machine presets, as the
// machine-preset dialog runs them. Each flow checks its row, asks what it
// must through the prompts (never under a lock), copies names under
// ModelMutex() only for the copy, and then calls the view's services.
//
// A save needs a synchronised device and an open link both when it starts
// and when the name entry closes; a refused, cancelled or unconnected save
// leaves names, image, grid, g_PendingName and device as they were. A
// delete that does not happen puts the row's cells back from the stored
// names, since the Delete key emptied the cell before the question.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <string>

class IPresetDevice;
class IPresetDialogSide;
class IPrompts;

namespace machinepresets {
inline constexpr int kSlotCount = 6;
inline constexpr int kNameBytes = 16;
// Bytes of a name that tell two presets apart, and the entry's limit.
inline constexpr int kCompareBytes = 13;
// Dialog modes.
inline constexpr int kModeLoad = 0;
inline constexpr int kModeSaveAs = 1;
inline constexpr int kModeDelete = 2;

// The shown name of stored preset `slot` (1..6): trimmed, empty when out of
// range. Reads under ModelMutex().
std::string StoredName(int slot);
}  // namespace machinepresets

class MachinePresetFlows {
 public:
  MachinePresetFlows(IPresetDevice& device, IPrompts& prompts, IPresetDialogSide& dialog);

  // Each takes a grid row; rows other than 1..6 do nothing.
  void Load(int row);
  void SaveAs(int row);
  void Delete(int row);

  // Cells (n, 0) and (n, 1) of every slot from the stored names.
  void FillRows();

 private:
  // True when the device is synchronised and a link is open; otherwise says
  // so and returns false.
  bool CheckConnected();
  void Say(const std::string& text, int type = 0);
  // Checks a typed name for `slot`; fills the zero-padded field on success.
  bool CheckName(int slot, const std::string& name, uint8_t (&field)[machinepresets::kNameBytes]);
  void RestoreRow(int row);

  IPresetDevice& m_device;
  IPrompts& m_prompts;
  IPresetDialogSide& m_dialog;
};
