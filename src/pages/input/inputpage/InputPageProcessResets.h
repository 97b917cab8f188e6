// The input page's process-wide value (g_pInputDlg), named to the one
// process reset by an explicit call, as the other layers do.
#pragma once

void RegisterInputPageProcessResets();
