#include "support/core/ProcessResetListener.h"

#include "link/LinkProcessResets.h"
#include "model/ModelProcessResets.h"
#include "platform/ProcessReset.h"

void RegisterCoreProcessResets() {
  RegisterModelProcessResets();
  RegisterLinkProcessResets();
}

ProcessResetListener::ProcessResetListener() { RegisterCoreProcessResets(); }

void ProcessResetListener::OnTestStart(const ::testing::TestInfo&) { ResetProcessState(); }

void InstallProcessResetListener() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessResetListener);
}
