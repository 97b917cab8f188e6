// The process-wide state of the preset and lock dialogs (the open preset
// dialog's and the monitor's pointers), reset by ResetProcessState() once
// registered here.
#pragma once

void RegisterPresetsProcessResets();
