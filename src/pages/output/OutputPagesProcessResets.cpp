#include "pages/output/OutputPagesProcessResets.h"

#include "pages/output/SpeakerTypeMenu.h"
#include "pages/output/core/DelayPageLogic.h"
#include "platform/ProcessReset.h"

void RegisterOutputPagesProcessResets() {
  RegisterProcessReset("output pages: speaker-type menu", reset_order::kGui + 20, &speakermenu::Reset);
  RegisterProcessReset("output pages: delay-link groups", reset_order::kGui + 21, &ResetDelayLinkGroups);
}
