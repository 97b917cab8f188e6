// The view's relays of the output strips, the mixing matrix and the
// master-volume panel: selecting the current output, a strip's speaker type,
// gain, on, delay and phase, the matrix's level switches, the master level
// of the current source, the strips' delay unit and link buttons, and the
// model's part of refreshing the strips.
//
// Values from messages are checked: an output outside 0..11, a matrix row
// outside 1..16, a speaker type above 30 or a delay unit outside 1..3
// changes nothing; so does a mix input outside 0..15.
//
// UI thread only.
#pragma once

class ViewContext;

class StripRelays {
 public:
  explicit StripRelays(ViewContext& view);

  static bool IsOutput(int output);

  // WM_USER+203 and WM_USER+8032.
  void SelectOutput(int output);
  // WM_USER+225.
  void OnStripSpeakerType(int output, int type);
  // WM_USER+206.
  void OnStripGain(int output, int gain);
  // WM_USER+202, +208, +227: to the output page.
  void OnStripOn(int output, int on);
  void OnStripDelay(int output, int code);
  void OnStripPhase(int output, int phase);
  // WM_USER+8031: the strip's mix-input switch follows the matrix level.
  void OnMatrixLevelSwitch(int column, int row, int level);
  // WM_USER+209..224: the strip's mix-input switch `input` (0..15) went on
  // or off; the matrix column's row follows.
  void OnStripMixInput(int output, int input, int on);
  // WM_USER+226, the lock reset and the map reset: output's 16 mix levels to
  // the defaults of the speaker type (a type above 30 keeps them); the
  // matrix column and the strip's 16 switches then show the tree.
  void SetMixColumnDefaults(int output, int type);
  // WM_USER+8024: the panel's volume becomes the current source's level
  // (the byte the form shows, FormLogic::MasterLevelIndex).
  void OnMasterVolume();
  // The output page's delay unit (1 ms, 2 cm, 3 inch) on every strip.
  void SetStripsDelayUnit(int unit);
  // The strip link buttons of group `group` all checked when any is, then
  // output's gain shown on the other members.
  void SyncLinkedStrips(int output, int group);

 private:
  ViewContext& m_view;
};
