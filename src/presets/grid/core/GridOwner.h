// The window a grid reports to: its notifications (codes in
// GridRecords.h, answered at once), the click after a left release and the
// commands of the preset popup menu (both queued, so they arrive after the
// grid's own handling is done).
#pragma once

#include "presets/grid/core/GridRecords.h"

class IGridOwner {
 public:
  virtual ~IGridOwner() = default;
  virtual long OnGridNotify(const GridNotify& n) = 0;
  virtual void OnGridClick(int ctrlId) = 0;
  virtual void OnGridCommand(int command) = 0;
};
