// A recorder of the view services the input page calls: each call as one
// line, in order, and whether another thread could take ModelMutex() and
// DeviceLock() while it was made. Its equaliser reset does what the view's
// does to the model, so a page test sees the rows the device will have.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/FreqTables.h"
#include "model/KTV_Data.h"
#include "model/MixSourceTable.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "pages/input/inputpage/core/InputPageOwner.h"
#include "support/core/LockProbe.h"

struct RecordingInputOwner : IInputPageOwner {
  std::vector<std::string> calls;
  bool lockHeld = false;
  CKTV_Data* tree = nullptr;

  static bool LocksFree() { return LocksFreeToAnotherThread(); }
  void Note(const std::string& s) {
    calls.push_back(s);
    if (!LocksFree()) lockHeld = true;
  }
  int Count(const std::string& s) const {
    int n = 0;
    for (const std::string& c : calls) n += c == s;
    return n;
  }
  void SendCommand(int command, int index) override {
    Note("command " + std::to_string(command) + " " + std::to_string(index));
  }
  void SendInputChannel(int input) override { Note("input channel " + std::to_string(input)); }
  void SendInputEqDefaults(int input) override {
    Note("input eq defaults " + std::to_string(input));
    if (!tree || input < 0 || input > 3) return;
    std::lock_guard lock(ModelMutex());
    CMusic_InData* in = tree->GetMusicIn(input);
    for (int b = 0; b < 31; ++b)
      in->GetFilter(b)->ResetBand(b < 15 ? g_ShelfEqFreqs[b] : g_IsoFreqs[b]);
  }
  void ShowSourceSelectors(int source) override { Note("selectors " + std::to_string(source)); }
  void NotifyPeer(int greyOut, int source) override {
    Note("peer " + std::to_string(greyOut) + " " + std::to_string(source));
  }
};

// The device's state the input page starts from: source, AUX Mode, Mixer
// selection (6 OFF) and the grey-out flag, as a system-data read leaves them.
inline void StartInputState(int source, int mode, int mixer = 6, int grey = 0) {
  g_CurSource = source;
  g_AuxMode = mode;
  std::lock_guard lock(ModelMutex());
  g_SystemBlock2[0] = static_cast<uint8_t>(source);
  g_SystemBlock2[1] = static_cast<uint8_t>(mode);
  g_SystemBlock5[4] = static_cast<uint8_t>(grey);
  g_SystemBlock8[4] = static_cast<uint8_t>(mixer == 6 ? 0xFF : mixer);
  g_MixSourceTable.Update(source, mode);
  g_MixSourceTable.current = mixer;
}
