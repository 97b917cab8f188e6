// Operations that change whole channels at once and send whole blocks
// instead of leaving the change to the change poll: copying one output onto
// another (also with the tweeter guard), the left/right pairs of the output
// map, and the equaliser resets of outputs and music inputs. Sends are made
// under DeviceLock, the master muted around them where a reset or guarded
// copy reaches the device; offline only the model changes.
//
// UI thread only.
#pragma once

class ViewContext;

class ChannelCopy {
 public:
  explicit ChannelCopy(ViewContext& view);

  // Output `to` takes output `from`'s equaliser, gain with its mute, EQ
  // mode and limiter; when connected its block is queued. Callers hold
  // DeviceLock.
  void CopyOutputChannel(int from, int to);
  // The same, then a tweeter destination keeps a high-pass of at least
  // 20 Hz (low-pass above it) that is not off; sent with the master muted.
  void CopyOutputChannelGuarded(int from, int to);
  // Each used stereo pair: direction 0 first to second, 1 second to first;
  // the destination joins the source's link group. 1 when any pair was used.
  int ApplyStereoPairs(int direction);
  // Bands of output `output` back to the ISO frequencies; its block queued
  // when connected. No lock and no mute here.
  void ResetOutputEq(int output);
  // The current output and the rest of its link group, master muted around.
  void ResetLinkedOutputEqs();
  void SendOutputEqDefaults() { ResetLinkedOutputEqs(); }
  // Music input `input`: bands 0..14 on the shelf frequencies, 15..30 on the
  // ISO ones.
  void SendInputEqDefaults(int input);

 private:
  // Whole output block to the device (connected only; callers hold
  // DeviceLock).
  void QueueOutputBlock(int output);

  ViewContext& m_view;
};
