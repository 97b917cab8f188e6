/*
 * Registers the output pages' process-wide resets, each with its own order value from
 * reset_order::kGui plus 20 up to plus 24: the speaker-type menu, the delay-link groups, the
 * levels-and-delays unit and page, and the pixmap cache that holds the painted backgrounds.
 */
#include "pages/output/OutputPagesProcessResets.h"

#include <QPixmapCache>

#include "pages/output/Level_Delay_Dlg.h"
#include "pages/output/SpeakerTypeMenu.h"
#include "pages/output/core/DelayPageLogic.h"
#include "pages/output/core/LevelDelayLogic.h"
#include "platform/ProcessReset.h"

void RegisterOutputPagesProcessResets() {
  // speakermenu::Reset deletes the shared menu and empties its action table, so the next Menu()
  // call builds it afresh.
  RegisterProcessReset("output pages: speaker-type menu", reset_order::kGui + 20, &speakermenu::Reset);
  RegisterProcessReset("output pages: delay-link groups", reset_order::kGui + 21, &ResetDelayLinkGroups);
  RegisterProcessReset("output pages: levels-and-delays unit", reset_order::kGui + 22, &ResetLevelDelayUnit);
  RegisterProcessReset("output pages: levels-and-delays page", reset_order::kGui + 23, &ResetLevelDelayPage);
  // The pages' painted backgrounds.
  RegisterProcessReset("output pages: painted backgrounds", reset_order::kGui + 24, &QPixmapCache::clear);
}
