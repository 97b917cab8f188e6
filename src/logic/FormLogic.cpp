/*
 * Carries out the main form's reactions to device notices and button presses against the shared
 * model globals and the IFormView interface. Image and system-data notices update the lock state,
 * speaker map, mixer source and link groups, then drive the view through page, strip, selector and
 * name refreshes. Model access sits in short ModelMutex scopes that close before any SendCommand,
 * keeping DeviceLock ahead of ModelMutex. Timer ticks go to the busy period first, then to the
 * meter pattern.
 */
#include "logic/FormLogic.h"

#include <mutex>

#include "logic/FormLanguage.h"
#include "logic/FormLayout.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "model/SpeakerGroupTable.h"
#include "model/SpeakerTypes.h"
#include "model/TextFields.h"

namespace {

using ModelGuard = std::lock_guard<std::recursive_mutex>;

// This is the highest preset byte OnImageReceived accepts.
constexpr int kLastPreset = 6;
constexpr int kMasterLevelLimit = 66;
constexpr int kMasterLevelFallback = 60;
// Outputs 0..7 keep their types in block 6; later outputs keep theirs in block 7 at index i - 8.
constexpr int kTypesInBlock6 = 8;

}  // namespace

FormLogic::FormLogic(IFormView& view, ITimerHost& timers) : m_view(view), m_timers(timers), m_busy(timers) {}

bool FormLogic::OnTimer(int id) {
  // Returning false tells the caller the id was not handled here.
  if (m_busy.OnTimer(id)) return true;
  if (id != kMeterTimer) return false;
  // A small linear congruential step is enough for a test pattern.
  auto next = [this](int range) {
    // Unsigned arithmetic wraps mod 2^32. From seed 1 the first step gives 1103527590, whose bits
    // above bit 16 are 16838, so next(20) returns 18.
    m_meterSeed = m_meterSeed * 1103515245u + 12345u;
    return static_cast<int>((m_meterSeed >> 16) % static_cast<unsigned>(range));
  };
  ModelGuard model(ModelMutex());
  const int level = next(20);
  for (int i = 6; i <= 13; ++i) g_DeviceStatus[i] = level;
  // Entry 14 is drawn only while block 5 byte 4 is set; OnSystemDataReceived clears that byte.
  if (g_SystemBlock5[4] != 0) g_DeviceStatus[14] = next(6);
  return true;
}

void FormLogic::EnableMeterTimer(bool on) {
  if (on) m_timers.StartTimer(kMeterTimer, kMeterTimerMs);
  else m_timers.KillTimer(kMeterTimer);
}

bool FormLogic::UpdateOutputLockFromImage() {
  ModelGuard model(ModelMutex());
  // When unlocked, g_LockPassword keeps its previous value.
  if (!IsAnyOutputLocked()) {
    g_OutputLocked = 0;
    return false;
  }
  g_OutputLocked = 1;
  g_LockPassword = LockPasswordFromImage();
  return true;
}

bool FormLogic::OnImageReceived(int preset) {
  if (preset < 0 || preset > kLastPreset) return false;
  {
    // DeviceLock is held while the lock state, tree, links and view are brought up to date, and
    // ModelMutex is taken inside it, in the required lock order.
    std::lock_guard<std::recursive_mutex> device(DeviceLock());
    if (UpdateOutputLockFromImage()) {
      m_view.SetCheck(form::kLock, true);
      m_view.ShowOutputPage(false);
      m_view.ShowMatrix(false);
      m_view.ShowPageContainer(false);
      m_view.ShowStrips(false);
    } else {
      m_view.SetCheck(form::kLock, false);
      m_view.ShowPageContainer(true);
      // When unlocked, the Mixer button's check chooses between the matrix and the output page.
      const bool matrix = m_view.GetCheck(form::kPageSwap);
      m_view.ShowMatrix(matrix);
      m_view.ShowOutputPage(!matrix);
      m_view.ShowStrips(true);
    }
    // Without a tree only the tree load is skipped; flags and view are still updated.
    if (m_tree) m_tree->LoadFromImage(g_WorkingPreset, preset);
    g_PresetModified = 0;
    ResetChannelLinks();
    RefreshStrips();
    FillMixerSourceList();
    ShowReceivedPresetName();
    m_view.ImageApplied();
    // Cleared last, after the view has been told the tree holds the image.
    g_TransferBusy = 0;
  }
  m_view.Repaint();
  return true;
}

bool FormLogic::TakeSpeakerTypesFromSystemBlocks() {
  ModelGuard model(ModelMutex());
  uint8_t types[speaker::kOutputs];
  for (int i = 0; i < speaker::kOutputs; ++i)
    types[i] = i < kTypesInBlock6 ? g_SystemBlock6[i] : g_SystemBlock7[i - kTypesInBlock6];
  // When no duplicate was removed, the blocks stay exactly as received.
  if (!LoadSpeakerMap(types, true)) return false;
  for (int i = 0; i < speaker::kOutputs; ++i) {
    uint8_t& slot = i < kTypesInBlock6 ? g_SystemBlock6[i] : g_SystemBlock7[i - kTypesInBlock6];
    slot = SpeakerTypeTable[speaker::kMapOffset + i];
  }
  return true;
}

void FormLogic::OnSystemDataReceived(int flag) {
  bool typesChanged = false;
  bool wasMapLocked = false;
  int source = 0;
  {
    ModelGuard model(ModelMutex());
    g_SystemBlock5[4] = 0;
    g_MixSourceTable.Update(g_SystemBlock2[0], g_SystemBlock2[1]);
    // A mixer byte of kOff or more shows as off.
    const int mixer = g_SystemBlock8[4];
    g_MixSourceTable.current = mixer < MixSourceTable::kOff ? mixer : MixSourceTable::kOff;
    if (flag == 0) {
      typesChanged = TakeSpeakerTypesFromSystemBlocks();
    } else {
      // The map stays as it is; only the availability is worked out again
      // (a plain reset would also set every output's type to its own code 3).
      uint8_t types[speaker::kOutputs];
      for (int i = 0; i < speaker::kOutputs; ++i) types[i] = SpeakerTypeTable[speaker::kMapOffset + i];
      LoadSpeakerMap(types, false);
    }
    // Each output's data in the tree takes its type from the map, and nothing else about it
    // changes.
    if (m_tree) {
      for (int i = 0; i < speaker::kOutputs; ++i)
        if (CKTV_OutData* out = m_tree->GetOutData(i)) out->SetSpeakerTypeOnly(SpeakerTypeTable[speaker::kMapOffset + i]);
    }
    // The output page re-enables its strips only if the map had been locked.
    wasMapLocked = g_MapLocked != 0;
    g_MapLocked = 0;
    source = g_SystemBlock2[0];
    g_CurSource = source;
    g_AuxMode = g_SystemBlock2[1];
  }
  // The type commands go out after ModelMutex is released, because sends take DeviceLock.
  if (typesChanged) {
    m_view.SendCommand(device::kCmdSpeakerTypes1, 0);
    m_view.SendCommand(device::kCmdSpeakerTypes2, 0);
  }
  if (flag == 0) m_view.ShowStripSpeakerTypes();
  if (wasMapLocked) m_view.OutputPageUpdateStripEnable();
  // Passing send 0 shows the received source on the selector without sending it back.
  SelectInputSource(source, 0);
  m_view.QueuePresetNameRead();
}

void FormLogic::ShowPage(int page, int leave) {
  if (leave == 1) {
    // With leave 1 the old page is unchecked or hidden and the new one stored; with leave 0 only
    // g_CurPage is shown again and page is ignored.
    switch (g_CurPage.load()) {
      case 0: m_view.SetCheck(form::kPage0, false); break;
      case 1: m_view.ShowOutputPage(false); break;
      case 2: m_view.SetCheck(form::kPage2, false); break;
      default: break;
    }
    g_CurPage = page;
  }
  switch (g_CurPage.load()) {
    case 0: m_view.SetCheck(form::kPage0, true); break;
    case 1:
      m_view.ShowOutputPage(true);
      m_view.OutputPageShowChannel();
      break;
    case 2: m_view.SetCheck(form::kPage2, true); break;
    default: break;
  }
}

void FormLogic::ShowWorkingPage(int showMatrix) {
  m_view.ShowOutputPage(!showMatrix);
  m_view.ShowMatrix(showMatrix != 0);
  m_view.Repaint();
}

void FormLogic::OnSwapButton() {
  // The view changes first, then the Mixer button's check is set to match.
  const bool matrix = !m_view.GetCheck(form::kPageSwap);
  ShowWorkingPage(matrix);
  m_view.SetCheck(form::kPageSwap, matrix);
}

void FormLogic::OnSpareSwapButton() {
  const bool matrix = !m_view.GetCheck(form::kSpareSwap);
  m_view.ShowOutputPage(!matrix);
  m_view.ShowMatrix(matrix);
  m_view.SetCheck(form::kSpareSwap, matrix);
}

void FormLogic::OnSystemFlagButton() {
  const bool on = !m_view.GetCheck(form::kSystemFlag);
  {
    ModelGuard model(ModelMutex());
    // Block 7 byte 7 mirrors the Amp+DSP check; the send follows once ModelMutex is released.
    g_SystemBlock7[7] = on ? 1 : 0;
  }
  m_view.SetCheck(form::kSystemFlag, on);
  m_view.SendCommand(device::kCmdSpeakerTypes2, 0);
}

void FormLogic::SelectProgramButton(int index, int change) {
  int mode;
  {
    ModelGuard model(ModelMutex());
    mode = g_SystemBlock64[kProgramModeByte];
  }
  // A mode above 3 names no button.
  const bool named = mode >= 0 && mode <= 3;
  // change 0 only clears the current mode's check (mode 2 unchecks button 2068); the mode byte
  // stays.
  if (change == 0) {
    if (named) m_view.SetCheck(form::kProgram1 + mode, false);
    return;
  }
  // The same index or an out-of-range one changes nothing; otherwise the old button is unchecked
  // and the byte set, while the new button's check is not touched here.
  if (index == mode || index < 0 || index > 3) return;
  if (named) m_view.SetCheck(form::kProgram1 + mode, false);
  ModelGuard model(ModelMutex());
  g_SystemBlock64[kProgramModeByte] = static_cast<uint8_t>(index);
}

void FormLogic::SetProgramMode(int index) {
  if (index < 0 || index > 3) return;
  int mode;
  {
    ModelGuard model(ModelMutex());
    mode = g_SystemBlock64[kProgramModeByte];
    g_SystemBlock64[kProgramModeByte] = static_cast<uint8_t>(index);
  }
  if (mode >= 0 && mode <= 3) m_view.SetCheck(form::kProgram1 + mode, false);
  m_view.SetCheck(form::kProgram1 + index, true);
  m_view.SendCommand(device::kCmdProgramMode, 0);
}

void FormLogic::OnProgramButton(int index) {
  int mode;
  {
    ModelGuard model(ModelMutex());
    mode = g_SystemBlock64[kProgramModeByte];
  }
  // Sends only when the mode changes; SelectProgramButton reads the byte again under its own lock.
  if (index == mode || index < 0 || index > 3) return;
  SelectProgramButton(index, 1);
  m_view.SendCommand(device::kCmdProgramMode, 0);
}

void FormLogic::SelectInputSource(int code, int send) {
  const int item = formlang::InputItemOfCode(code);
  if (item >= 0) m_view.SelectInputItem(item);
  // Only send 1 stores the code in g_CurSource and in block 2 byte 0, shows that source's level,
  // and sends the levels.
  if (send == 1) {
    g_CurSource = code;
    {
      ModelGuard model(ModelMutex());
      g_SystemBlock2[0] = static_cast<uint8_t>(code);
    }
    SetMasterGainDisplay();
    m_view.SendCommand(device::kCmdSourceLevels, 0);
  }
  FillMixerSourceList();
  bool equal;
  {
    ModelGuard model(ModelMutex());
    // The warning shows when the input and mixer codes match, for example when both are 3.
    equal = g_SystemBlock2[0] == g_SystemBlock8[4];
  }
  g_MixerSourceIsInput = equal ? 1 : 0;
  m_view.ShowMixerWarning(equal);
}

void FormLogic::FillMixerSourceList() {
  int code;
  {
    ModelGuard model(ModelMutex());
    code = g_SystemBlock8[4];
  }
  m_view.FillMixerItems(formlang::MixerItemOfCode(code));
}

void FormLogic::ShowReceivedPresetName() {
  std::string name;
  int selected;
  {
    ModelGuard model(ModelMutex());
    name = FieldToString(g_WorkingPreset, 16);
    selected = g_SelectedPreset;
  }
  // The custom name replaces the text only on a Chinese form, at preset 0, with the field exactly
  // "Custom".
  const bool custom = !name.empty() && g_Chinese && selected == 0 && name == "Custom";
  m_view.ShowPresetName(name, custom);
}

void FormLogic::ResetChannelLinks() {
  if (m_tree) m_tree->InitLinkTable();
  else
    for (int i = 0; i < device::kOutputCount; ++i) g_LinkGroup[i] = i;
  g_LinkActive = 0;
  m_view.SetCheck(form::kStereoLink, false);
}

void FormLogic::RefreshStrips() {
  bool systemFlag;
  {
    ModelGuard model(ModelMutex());
    g_SpeakerGroups.Build();
    systemFlag = g_SystemBlock7[7] != 0;
    const int master = image::GetU16(g_SystemBlock5);
    // Example: a stored 70 becomes 60, while 66 stays.
    if (master > kMasterLevelLimit) image::PutU16(g_SystemBlock5, kMasterLevelFallback);
  }
  m_view.SetCheck(form::kSystemFlag, systemFlag);
  SetMasterGainDisplay();
  m_view.ReloadAdvancedDialog();
  m_view.ReloadStripsAndPage();
}

// Source 0 maps to byte 2 and source 5 to byte 7; source 3 reads block 2 byte 5.
int FormLogic::MasterLevelIndex(int source) { return source >= 0 && source <= 5 ? 2 + source : -1; }

void FormLogic::SetMasterGainDisplay() {
  int level = -1;
  bool muted;
  {
    ModelGuard model(ModelMutex());
    const int index = MasterLevelIndex(g_SystemBlock2[0]);
    if (index >= 0) level = g_SystemBlock2[index];
    // Muted when block 5 byte 6 is zero; nothing is shown for a source outside 0..5.
    muted = g_SystemBlock5[6] == 0;
  }
  if (level >= 0) m_view.ShowMasterLevel(level, muted);
}
