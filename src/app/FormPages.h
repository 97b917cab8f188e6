// The pages and panels of the main form as the owner classes reach them:
// the output page, the mixing matrix, the 12 strips, the master panel, the delay page and
// the data-transmission window. They are made at form set-up (the output
// pages and the matrix by FormPagesOps, which holds this) and are the view's
// children; the owners read the pointers at each
// call, so a page not made yet is null and is skipped.
//
// UI thread only.
#pragma once

#include <array>
#include <cstddef>

#include "model/DeviceCommands.h"

class CDisplayDlg;
class CGainDlg;
class CMixInPutCom;
class CNewDelayDlg;
class COutRoute_Dlg;
class COutputDlg;

struct FormPages {
  COutputDlg* outputPage = nullptr;
  CMixInPutCom* matrix = nullptr;
  std::array<COutRoute_Dlg*, device::kOutputCount> strips{};
  CGainDlg* gainPanel = nullptr;
  CDisplayDlg* displayDlg = nullptr;
  // The delay page of button 2823, run modally by its command.
  CNewDelayDlg* delayPage = nullptr;

  // Output `output`'s strip; null outside 0..11 or before set-up.
  COutRoute_Dlg* Strip(int output) const {
    return output >= 0 && output < device::kOutputCount ? strips[static_cast<size_t>(output)] : nullptr;
  }
};
