// Every test starts from a fresh process: before each one, the listener runs
// the process reset of every layer it knows (the Qt-free layers here; a GUI
// test main registers the GUI's resets before installing it).
#pragma once

#include <gtest/gtest.h>

// The environment every test starts in, whatever the shell that ran it
// holds: the device's address loopback, no device port.
void PinTestEnvironment();

// Registers the resets of the model and the link, and the pinned
// environment, with the process reset. Calling it is what links them in;
// see platform/ProcessReset.h.
void RegisterCoreProcessResets();

class ProcessResetListener : public ::testing::EmptyTestEventListener {
 public:
  ProcessResetListener();
  // Runs before the test's fixture is made, so SetUp sees start values.
  void OnTestStart(const ::testing::TestInfo& info) override;
};

// Appends one ProcessResetListener to gtest's listeners (gtest owns it).
void InstallProcessResetListener();
