#include "presets/machine/core/MachinePresetFlows.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "logic/Prompts.h"
#include "link/LinkTextIds.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"
#include "model/TextFields.h"
#include "presets/machine/core/PresetDevice.h"
#include "presets/machine/core/PresetDialogSide.h"
#include "res/core/StringTable.h"

namespace {

// The name checks and the delete question carry the caption of their
// language in the code; the connection message closes itself.
constexpr int kCodeEnglish = -3;
constexpr int kCodeChinese = -2;
constexpr int kCodeSelfClosing = 2000;
constexpr int kNameCol = 1;
constexpr int kNumberCol = 0;

bool ValidRow(int row) { return row >= 1 && row <= machinepresets::kSlotCount; }

int LanguageCode() { return g_Chinese ? kCodeChinese : kCodeEnglish; }

}  // namespace

std::string machinepresets::StoredName(int slot) {
  if (!ValidRow(slot)) return {};
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  return FieldToString(PresetBase(slot) + image::kNameOffset, kNameBytes);
}

MachinePresetFlows::MachinePresetFlows(IPresetDevice& device, IPrompts& prompts,
                                       IPresetDialogSide& dialog)
    : m_device(device), m_prompts(prompts), m_dialog(dialog) {}

void MachinePresetFlows::Say(const std::string& text, int type) {
  m_prompts.MessageBox(text, type, LanguageCode());
}

bool MachinePresetFlows::CheckConnected() {
  if (g_DeviceSynced && g_LinkState != 0) return true;
  m_prompts.MessageBox(CStringTable::Text(TextRef{textid::kNoConnection, {}}), prompt::kTypeOk,
                       kCodeSelfClosing);
  return false;
}

void MachinePresetFlows::FillRows() {
  for (int slot = 1; slot <= machinepresets::kSlotCount; ++slot) {
    m_dialog.SetCellText(slot, kNameCol, machinepresets::StoredName(slot));
    m_dialog.SetCellText(slot, kNumberCol, std::to_string(slot));
  }
}

void MachinePresetFlows::RestoreRow(int row) {
  m_dialog.SetCellText(row, kNumberCol, std::to_string(row));
  m_dialog.SetCellText(row, kNameCol, machinepresets::StoredName(row));
}

void MachinePresetFlows::Load(int row) {
  if (!ValidRow(row) || !g_DeviceSynced) return;
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    std::memcpy(g_WorkingPreset + image::kNameOffset, PresetBase(row) + image::kNameOffset,
                machinepresets::kNameBytes);
  }
  m_device.ReadPresetFromDevice(row);
}

bool MachinePresetFlows::CheckName(int slot, const std::string& name,
                                   uint8_t (&field)[machinepresets::kNameBytes]) {
  if (name.empty()) {
    Say(std::string(CStringTable::Text(strid::kPresetNameEmpty)));
    return false;
  }
  if (IsBlankName(name)) {
    Say(std::string(CStringTable::Text(strid::kPresetNameBlank)));
    return false;
  }
  // The entry stops at 13 bytes; a longer text from elsewhere would not fit
  // the field and is refused rather than cut.
  if (name.size() > static_cast<size_t>(machinepresets::kCompareBytes) ||
      !StringToField(field, machinepresets::kNameBytes, name)) {
    Say(CStringTable::Text(CharLenErrorText()));
    return false;
  }
  if (IsDuplicatePresetName(slot - 1, field, machinepresets::kCompareBytes)) {
    Say(std::string(CStringTable::Text(strid::kPresetNameDuplicate)));
    return false;
  }
  return true;
}

void MachinePresetFlows::SaveAs(int row) {
  if (!ValidRow(row) || !CheckConnected()) return;
  const std::optional<std::string> name = m_dialog.AskPresetName(row);
  if (!name) return;
  // The link may have dropped while the entry was open.
  if (!CheckConnected()) return;
  uint8_t field[machinepresets::kNameBytes] = {};
  if (!CheckName(row, *name, field)) return;
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    std::memcpy(PresetBase(row) + image::kNameOffset, field, sizeof field);
    std::memcpy(g_WorkingPreset + image::kNameOffset, field, sizeof field);
    // The working preset is now this stored preset: cleared with the name,
    // under the same lock, so that the change poll cannot rename it back to
    // the custom name for an edit made before the save.
    g_PresetModified = 0;
  }
  m_dialog.SetCellText(row, kNameCol, *name);
  m_device.ShowPresetName();
  m_device.SendPreset(row);
}

void MachinePresetFlows::Delete(int row) {
  if (!ValidRow(row)) return;
  const std::string question =
      CStringTable::Text(TextRef{strid::kPresetDeleteQuestion, {std::to_string(row)}});
  const int answer = m_prompts.MessageBox(question, prompt::kTypeYesNo, LanguageCode());
  if (answer != prompt::kYes || !g_DeviceSynced) {
    RestoreRow(row);
    return;
  }
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    std::memset(PresetBase(row) + image::kNameOffset, 0, machinepresets::kNameBytes);
  }
  m_dialog.SetCellText(row, kNameCol, "");
  if (row == g_SelectedPreset)
    m_device.SendDeletePreset(row);
  else
    m_device.SendCommand(0, row);
}
