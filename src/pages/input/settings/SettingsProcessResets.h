// The process-wide state of the settings dialogs (the open advanced dialog's
// pointer), reset by ResetProcessState() once registered here.
#pragma once

void RegisterInputSettingsProcessResets();
