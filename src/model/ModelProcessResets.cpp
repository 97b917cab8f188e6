/*
 * Registers each model reset with the process reset, under consecutive orders counted from
 * reset_order::kModel. The tree state runs first and the link tables last.
 */
#include "model/ModelProcessResets.h"

#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ImageDefaults.h"
#include "model/LinkTables.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "model/SpeakerGroupTable.h"
#include "model/SpeakerTypes.h"
#include "model/TreeState.h"
#include "platform/ProcessReset.h"

void RegisterModelProcessResets() {
  using reset_order::kModel;
  // The tree's pointers go first: nothing below may be read through them.
  RegisterProcessReset("model: tree state", kModel + 0, &ResetTreeState);
  // The remaining resets run in the order of their numbers, kModel+1 to kModel+8; changing a
  // number moves that reset relative to the others.
  RegisterProcessReset("model: speaker groups", kModel + 1, &ResetSpeakerGroups);
  RegisterProcessReset("model: speaker types", kModel + 2, &ResetSpeakerTypeState);
  RegisterProcessReset("model: mix sources", kModel + 3, &ResetMixSourceTable);
  RegisterProcessReset("model: strings", kModel + 4, &ResetModelStrings);
  RegisterProcessReset("model: global objects", kModel + 5, &ResetGlobalObjects);
  RegisterProcessReset("model: session state", kModel + 6, &ResetSessionState);
  RegisterProcessReset("model: device image", kModel + 7, &ResetDeviceImage);
  RegisterProcessReset("model: link tables", kModel + 8, &ResetLinkTables);
}
