// The model's process-wide values (device image, session flags, shared
// texts and settings, speaker, group and mixer-source tables, the tree's
// records) in the process reset, each back to its value at process start.
#pragma once

// Idempotent; see platform/ProcessReset.h for why this is a call.
void RegisterModelProcessResets();
