// The output pages' process-wide values (the speaker-type popup, the delay
// page's link groups), named to
// the one process reset by an explicit call, as the other layers do.
#pragma once

void RegisterOutputPagesProcessResets();
