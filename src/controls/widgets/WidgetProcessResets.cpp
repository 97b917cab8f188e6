/*
 * Registers the widget layer's three process-wide values with the process reset: the link opener,
 * the registered faces and the tab look flags. Each one is returned to null, cleared or zero.
 */
#include "controls/widgets/WidgetProcessResets.h"

#include "controls/widgets/EnTabCtrl.h"
#include "controls/widgets/FaceSource.h"
#include "controls/widgets/HyLink.h"
#include "platform/ProcessReset.h"

namespace {

void ResetTabLook() { g_TabLookFlags = 0; }
void ResetLinkOpener() { CHyLink::SetOpener(nullptr); }

}  // namespace

void RegisterWidgetProcessResets() {
  using reset_order::kGui;
  // Orders kGui + 10, 11 and 12 place these three resets relative to each other and to the other
  // gui-layer resets.
  RegisterProcessReset("widgets: link opener", kGui + 10, &ResetLinkOpener);
  RegisterProcessReset("widgets: registered faces", kGui + 11, &faces::ClearRegistered);
  RegisterProcessReset("widgets: tab look", kGui + 12, &ResetTabLook);
}
