/*
 * Registers the link's four process-wide resets under reset_order::kLink, where offsets 0 to 3 fix
 * their order: USB link, claim store, flags, then timing.
 */
#include "link/LinkProcessResets.h"

#include "link/DeviceClaim.h"
#include "link/LinkFlags.h"
#include "link/LinkTiming.h"
#include "link/UsbLink.h"
#include "platform/ProcessReset.h"

namespace {

// Passing a null store makes each process reset drop whatever claim store was set.
void ResetClaimStore() { DeviceClaim::SetStore(nullptr); }

}  // namespace

void RegisterLinkProcessResets() {
  using reset_order::kLink;
  // The handle closes before the flags that describe it are cleared.
  RegisterProcessReset("link: usb link", kLink + 0, &ResetUsbLink);
  RegisterProcessReset("link: claim store", kLink + 1, &ResetClaimStore);
  RegisterProcessReset("link: flags", kLink + 2, &ResetLinkFlags);
  RegisterProcessReset("link: timing", kLink + 3, &ResetLinkTiming);
}
