// The process-wide state of the system, network and panel dialogs (the open
// network dialog's pointer), reset by ResetProcessState() once registered.
#pragma once

void RegisterInputSystemProcessResets();
