// The link's process-wide values (the USB link, the claim store, the link
// flags and time limits) in the process reset, each back to its value at
// process start.
#pragma once

// Idempotent; see platform/ProcessReset.h for why this is a call.
void RegisterLinkProcessResets();
