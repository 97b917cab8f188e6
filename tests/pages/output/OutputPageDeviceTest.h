// The output pages over the link and the fake device engine in-process,
// after the start-up read: the device on TCP loopback, the tree bound as the
// document's, received images loaded into it.
#pragma once

#include "link/DeviceTreeTest.h"
#include "pages/output/core/RecordingOwner.h"
#include "support/core/ScriptedPrompts.h"

using namespace linktest;

class OutputPageDeviceTest : public DeviceTreeTest {
 protected:
  ScriptedPrompts prompts;
  RecordingOwner view;
};
