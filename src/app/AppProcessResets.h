// The application layer's process-wide state, reset with the rest of the
// process (platform/ProcessReset.h): the splash window and its switch.
#pragma once

void RegisterAppProcessResets();
