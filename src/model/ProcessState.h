// Process-wide flags shared by the model, the link and the view. They keep
// their documented names; the values live in one struct so tests can reset it.
//
// Threads: the UI thread edits the tree and the image while the link worker
// polls for changes and applies the device's replies. Every access to the
// image or the tree from either side holds ModelMutex(); the flags below that
// both threads touch without it are atomics.
#pragma once

#include <atomic>
#include <mutex>

#include "model/DeviceCommands.h"

struct SessionState {
  // 0 none, 1 USB, 2 network, 3 serial port.
  std::atomic<int> linkState{0};
  // Set while the tree mirrors a connected device: only then do edits mark
  // their groups for sending.
  std::atomic<int> deviceSynced{0};
  std::atomic<int> presetModified{0};
  std::atomic<int> pendingSystem2{0};
  std::atomic<int> pendingSystem5{0};
  std::atomic<int> pendingSystem8{0};
  std::atomic<int> pendingName{0};
  std::atomic<int> transferBusy{0};
  // Output lock marks applied to transmitted and saved images.
  std::atomic<int> outputLocked{0};
  std::atomic<int> outputUnlocked{0};
  // Language: 1 Chinese, 0 English.
  std::atomic<int> chinese{0};
  // Output being edited, 0..11.
  std::atomic<int> curOutput{0};
  // Link-group value of each output; equal values are linked.
  std::atomic<int> linkGroup[device::kOutputCount]{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  std::atomic<int> mapLocked{0};
  std::atomic<int> linkActive{0};
  // Page shown on the main form, current input source and AUX mode.
  std::atomic<int> curPage{0};
  std::atomic<int> curSource{0};
  std::atomic<int> auxMode{0};
  // 1 while the input source equals the mixer source; the mixer-source
  // selector reads it when it paints.
  std::atomic<int> mixerSourceIsInput{0};
};

inline SessionState g_Session;

inline auto& g_LinkState = g_Session.linkState;
inline auto& g_DeviceSynced = g_Session.deviceSynced;
inline auto& g_PresetModified = g_Session.presetModified;
inline auto& g_PendingSystem2 = g_Session.pendingSystem2;
inline auto& g_PendingSystem5 = g_Session.pendingSystem5;
inline auto& g_PendingSystem8 = g_Session.pendingSystem8;
inline auto& g_PendingName = g_Session.pendingName;
inline auto& g_TransferBusy = g_Session.transferBusy;
inline auto& g_OutputLocked = g_Session.outputLocked;
inline auto& g_OutputUnlocked = g_Session.outputUnlocked;
inline auto& g_Chinese = g_Session.chinese;
inline auto& g_CurOutput = g_Session.curOutput;
inline auto& g_LinkGroup = g_Session.linkGroup;
inline auto& g_MapLocked = g_Session.mapLocked;
inline auto& g_LinkActive = g_Session.linkActive;
inline auto& g_CurPage = g_Session.curPage;
inline auto& g_CurSource = g_Session.curSource;
inline auto& g_AuxMode = g_Session.auxMode;
inline auto& g_MixerSourceIsInput = g_Session.mixerSourceIsInput;

// Guards the device image and the parameter tree between the UI thread and
// the link worker. Held only for the copy or edit itself, never while one
// thread waits for the other.
inline std::recursive_mutex& ModelMutex() {
  static std::recursive_mutex m;
  return m;
}

// The view's critical section around its command sends, bulk transfers and
// image loads; taken on the UI thread only. Re-entrant, as the view nests it.
inline std::recursive_mutex& DeviceLock() {
  static std::recursive_mutex m;
  return m;
}

// Back to the values of a fresh process (link groups: output i in group i).
inline void ResetSessionState() {
  g_LinkState = 0;
  g_DeviceSynced = 0;
  g_PresetModified = 0;
  g_PendingSystem2 = 0;
  g_PendingSystem5 = 0;
  g_PendingSystem8 = 0;
  g_PendingName = 0;
  g_TransferBusy = 0;
  g_OutputLocked = 0;
  g_OutputUnlocked = 0;
  g_Chinese = 0;
  g_CurOutput = 0;
  for (int i = 0; i < device::kOutputCount; ++i) g_LinkGroup[i] = i;
  g_MapLocked = 0;
  g_LinkActive = 0;
  g_CurPage = 0;
  g_CurSource = 0;
  g_AuxMode = 0;
  g_MixerSourceIsInput = 0;
}
