#include "pages/output/OutputPagesProcessResets.h"

#include "pages/output/SpeakerTypeMenu.h"
#include "platform/ProcessReset.h"

void RegisterOutputPagesProcessResets() {
  RegisterProcessReset("output pages: speaker-type menu", reset_order::kGui + 20, &speakermenu::Reset);
}
