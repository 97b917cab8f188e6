// The widgets layer's process-wide values, named to the one process reset
// (platform/ProcessReset.h) by an explicit call, as the lower layers do.
#pragma once

void RegisterWidgetProcessResets();
