// What the machine-preset flows need of their dialog: the name entry for a
// slot and the grid's name cells.
#pragma once

#include <optional>
#include <string>

class IPresetDialogSide {
 public:
  virtual ~IPresetDialogSide() = default;
  // Runs the name entry for `slot` (1..6); the name as typed, or none when
  // the installer cancels.
  virtual std::optional<std::string> AskPresetName(int slot) = 0;
  // Sets the text of grid cell (row, col).
  virtual void SetCellText(int row, int col, const std::string& text) = 0;
};
