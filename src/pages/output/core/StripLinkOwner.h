// What an output strip's link button and link menu (962) need: the owner
// runs the link-group operations (LinkGroupLogic) and the link-group editor.
// The view implements it; tests record the calls. A strip without a link
// owner does nothing on these events.
//
// UI thread only.
#pragma once

class IStripLinkOwner {
 public:
  virtual ~IStripLinkOwner() = default;
  // The link button's event (513 single, 515 double, 516 right click) on
  // `output`'s strip whose button showed `linked` when it arrived.
  virtual void OnStripLinkEvent(int output, int event, bool linked) = 0;
  // Menu 962: the editor in new-group or join mode for `output`'s strip,
  // with the strip's link parameter (and mask for a new group).
  virtual void OnStripNewLinkGroup(int output, int param, int mask) = 0;
  virtual void OnStripJoinLinkGroup(int output, int param) = 0;
  // Menu 962: leave or dissolve the mask group `mask` of `output`'s strip.
  virtual void OnStripLeaveLinkGroup(int output, int mask) = 0;
  virtual void OnStripDissolveLinkGroup(int output, int mask) = 0;
};
