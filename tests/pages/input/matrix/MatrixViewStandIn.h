// The view's side of the matrix for the page tests: takes the page's two
// messages posted, as the view does, and acts as the view will: +8032 makes
// the output current (every column bare, then every column re-skinned, the
// old and new columns repainted), +8031 switches the strip's mix input.
// Records every post.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QWidget>
#include <map>
#include <utility>

#include "link/WindowMessages.h"
#include "model/ProcessState.h"
#include "pages/input/matrix/MixInPutCom.h"
#include "pages/input/matrix/core/MatrixRecorders.h"

namespace matrixtest {

class ViewStandIn : public RecordingPageOwner {
 public:
  CMixInPutCom* page = nullptr;
  QObject context;
  // (output, mix input) -> strip switch on.
  std::map<std::pair<int, int>, bool> strip;
  int selects = 0;

  void PostViewMessage(unsigned message, intptr_t w, intptr_t l) override {
    RecordingPageOwner::PostViewMessage(message, w, l);
    QMetaObject::invokeMethod(&context, [this, message, w, l] { Handle(message, w, l); }, Qt::QueuedConnection);
  }
  void SelectOutput(int a) {
    if (a == g_CurOutput || a < 0 || a > 11) return;
    ++selects;
    const int old = g_CurOutput;
    page->RepaintColumn(old);
    g_CurOutput = a;
    page->UpdateSkins();
    page->RepaintColumn(a);
  }

 private:
  void Handle(unsigned message, intptr_t w, intptr_t l) {
    if (message == UM_MATRIX_SELECT_OUTPUT) SelectOutput(static_cast<int>(w));
    if (message == UM_MATRIX_LEVEL) {
      const int column = static_cast<int>(w & 0xFFFF), row = static_cast<int>((w >> 16) & 0xFFFF);
      strip[{column, row - 1}] = l != 0;
    }
  }
};

}  // namespace matrixtest
