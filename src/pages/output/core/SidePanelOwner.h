// The output map operations the side panel's hidden command buttons call.
// The page that builds the speaker map implements them; the panel keeps its
// lock and link buttons in step only when an operation reports success.
// UI thread only.
#pragma once

class ISidePanelOwner {
 public:
  virtual ~ISidePanelOwner() = default;
  virtual void ResetOutputMap() = 0;
  // Each returns true when the state changed (false: the installer cancelled).
  virtual bool ToggleMapLock() = 0;
  virtual bool ToggleStereoLink() = 0;
};
