// Where the grid's cut, copy and paste put and take their plain text. The Qt
// grid answers with the system clipboard; tests with a recorder.
#pragma once

#include <string>

class IGridClipboard {
 public:
  virtual ~IGridClipboard() = default;
  virtual bool ClipboardHasText() const = 0;
  // UTF-8, without a final zero byte.
  virtual std::string ClipboardText() const = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
};
