// One reset for every process-wide value: the structs and singletons of each
// layer go back to what a fresh process holds. Tests run it before every
// test, so that no test sees what another left behind, in any order.
//
// The registry lives here, at the bottom, and knows none of the values; each
// layer above names its own resets in one explicit registration function
// (model/ModelProcessResets.h, link/LinkProcessResets.h, ...). Those
// functions are called by whoever runs the resets (the tests' listener), not
// from static initialisers: an object file of a static library that nothing
// references is left out by the linker, and a registrar variable inside it
// would silently never run. A call is a reference, so the function's object
// file, and every reset it names, is always linked.
#pragma once

#include <string>
#include <vector>

// Where a reset runs: the upper layers first, so that what they hold (an open
// dialog, a link handle) lets go before the values below it are cleared.
// Within a layer, the smaller place runs first; equal places run by name.
namespace reset_order {
inline constexpr int kGui = 100;
inline constexpr int kLogic = 200;
inline constexpr int kLink = 300;
inline constexpr int kModel = 400;
}  // namespace reset_order

using ProcessResetFn = void (*)();

// Adds a reset at `place` (a reset_order value plus a small offset). A name
// given before is replaced, so registering a layer twice is harmless.
void RegisterProcessReset(const char* name, int place, ProcessResetFn fn);
// Removes a reset (tests of the registry itself). False when unknown.
bool UnregisterProcessReset(const char* name);

// Runs every registered reset in its place. Call only while no other thread
// of the program runs.
void ResetProcessState();

// Names of the registered resets in the order they run.
std::vector<std::string> ProcessResetNames();
