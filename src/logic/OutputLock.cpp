/*
 * Sets and opens the output lock and keeps the form's pages in line with it. ToggleOutputLock asks
 * for a password through the prompts and then either writes it or compares it. It flips
 * g_OutputLocked and g_OutputUnlocked and the output marks under ModelMutex, then shows or hides
 * the pages through ApplyToForm. The reset branch goes through ResetOutputs, which copies back the
 * factory output blocks and gives each output its mapped speaker type again. OnFileLoaded reads
 * the password back only when the loaded image is locked.
 */
#include "logic/OutputLock.h"

#include <cstring>
#include <mutex>

#include "logic/FormLayout.h"
#include "logic/StripRelays.h"
#include "logic/ViewContext.h"
#include "logic/ViewOpsTextIds.h"
#include "link/LinkController.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ImageDefaults.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "model/TextFields.h"

namespace {

constexpr int kPasswordLength = 6;
// The password messages close themselves.
using prompt::kPromptCode;

}  // namespace

OutputLock::OutputLock(ViewContext& view, StripRelays& relays) : m_view(view), m_relays(relays) {}

bool OutputLock::IsValidNewPassword(const std::string& text) { return IsValidLockPassword(text); }

void OutputLock::MarkOutputs(bool locked) {
  SetOutputLockMarkers(locked);
  // Group 36 carries the flag; it goes out only to a synchronised device.
  for (int i = 0; i < image::kOutputCount; ++i)
    if (CKTV_OutData* out = m_view.Tree().GetOutData(i)) out->SetNameDirty(g_DeviceSynced ? 1 : 0);
}

void OutputLock::ApplyToForm(bool locked) {
  IMainForm& form = m_view.Form();
  form.ShowLockNoticePage(false);
  if (locked) {
    form.ShowOutputPage(false);
    form.ShowMatrix(false);
    form.ShowPageContainer(false);
    form.ShowStrips(false);
    return;
  }
  form.ShowPageContainer(true);
  // The page-swap check picks one of the two views: checked shows the matrix, unchecked the output
  // page, never both.
  const bool mixer = form.GetCheck(form::kPageSwap);
  form.ShowOutputPage(!mixer);
  form.ShowMatrix(mixer);
  form.ShowStrips(true);
}

void OutputLock::ToggleOutputLock(int lock) {
  IMainForm& form = m_view.Form();
  if (lock) {
    // Mode 0 is set mode; a cancelled reply returns with nothing changed.
    const PasswordReply reply = m_view.Prompts().AskLockPassword(0);
    if (!reply.ok) return;
    if (!IsValidNewPassword(reply.text)) {
      m_view.Say(textid::kLockPasswordFormat, kPromptCode);
      return;
    }
    g_LockPassword = reply.text;
    {
      std::lock_guard<std::recursive_mutex> model(ModelMutex());
      // The buffer is one byte longer than the password, but only its first six bytes are copied
      // into output block 0 at kOutPassword.
      uint8_t field[kPasswordLength + 1] = {};
      StringToField(field, sizeof field, reply.text);
      std::memcpy(BlockBase(0, device::kTypeOutput, 0) + image::kOutPassword, field,
                  kPasswordLength);
      g_OutputLocked = 1;
      g_OutputUnlocked = 0;
      MarkOutputs(true);
    }
    ApplyToForm(true);
    form.SetCheck(form::kLock, true);
    form.Repaint();
    return;
  }

  // Mode 1 is open mode; the typed text is kept in g_UnlockText even when it does not match.
  const PasswordReply reply = m_view.Prompts().AskLockPassword(1);
  if (reply.ok) {
    g_UnlockText = reply.text;
    if (reply.text != g_LockPassword) {
      m_view.Say(textid::kLockPasswordMismatch, kPromptCode);
      return;
    }
    {
      std::lock_guard<std::recursive_mutex> model(ModelMutex());
      g_OutputLocked = 0;
      g_OutputUnlocked = 1;
      MarkOutputs(false);
    }
    form.RefreshStrips();
  } else if (reply.reset && g_OutputLocked && g_LockButtonUsed) {
    ResetOutputs();
  } else {
    return;
  }
  ApplyToForm(false);
  form.SetCheck(form::kLock, false);
  form.Repaint();
}

void OutputLock::ResetOutputs() {
  CKTV_Data& tree = m_view.Tree();
  // DeviceLock is taken before ModelMutex and held to the end, so the preset send below also runs
  // under it.
  std::lock_guard<std::recursive_mutex> device(DeviceLock());
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    // Both flags are cleared: the outputs are neither locked nor opened by password.
    g_OutputLocked = 0;
    g_OutputUnlocked = 0;
    for (int i = 0; i < image::kOutputCount; ++i)
      std::memcpy(BlockBase(0, device::kTypeOutput, i), g_FactoryOutputBlocks[i].data(),
                  image::kOutputSize);
    SanitizeCrossovers();
    tree.LoadFromImage(g_WorkingPreset, -1);
  }
  // The output map stays: each output takes its type's mix levels and
  // crossover again.
  for (int i = 0; i < image::kOutputCount; ++i) {
    // The speaker type comes from the output map, e.g. output 3 reads entry kMapOffset + 3.
    const int type = SpeakerTypeTable[speaker::kMapOffset + i];
    m_relays.SetMixColumnDefaults(i, type);
    if (CKTV_OutData* out = tree.GetOutData(i)) out->SetSpeakerType(type);
  }
  m_view.Form().OutputPageLoadCrossover();
  m_view.Form().ResetChannelLinks();
  m_view.Link().SendPreset(0, 1);
  m_view.Form().RefreshStrips();
}

void OutputLock::OnLockButton() {
  // Marking the button as used is what allows the reset branch; the direction follows the current
  // lock state.
  g_LockButtonUsed = 1;
  ToggleOutputLock(g_OutputLocked ? 0 : 1);
}

void OutputLock::OnFileLoaded() {
  const bool locked = g_OutputLocked != 0;
  // An unlocked image leaves the remembered password as it was.
  if (locked) g_LockPassword = LockPasswordFromImage();
  ApplyToForm(locked);
  m_view.Form().RefreshStrips();
  m_view.Form().Repaint();
  m_view.Form().SetCheck(form::kLock, locked);
}
