#include "support/core/ProcessResetListener.h"

#include <cstdlib>

#include "link/LinkProcessResets.h"
#include "model/ModelProcessResets.h"
#include "platform/ProcessReset.h"

void PinTestEnvironment() {
  // A contributor's shell may hold a real module's address or port from a
  // run against hardware; tests only ever talk to loopback, and a test that
  // needs a port sets its own.
  ::setenv("TARVEX_DEVICE_IP", "127.0.0.1", 1);
  ::unsetenv("TARVEX_DEVICE_PORT");
}

void RegisterCoreProcessResets() {
  RegisterModelProcessResets();
  RegisterLinkProcessResets();
  // Before the link's resets, which read the device's address and port from
  // the environment; again before every test, so that one that set a
  // variable and failed before it could clear it leaves nothing behind.
  RegisterProcessReset("tests: environment", reset_order::kLink - 1, &PinTestEnvironment);
}

ProcessResetListener::ProcessResetListener() {
  // Also before the first test suite's set-up, which runs before any reset.
  PinTestEnvironment();
  RegisterCoreProcessResets();
}

void ProcessResetListener::OnTestStart(const ::testing::TestInfo&) { ResetProcessState(); }

void InstallProcessResetListener() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessResetListener);
}
