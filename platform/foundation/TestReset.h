#pragma once
// Process-wide state (singletons, settings) registers how to put itself back,
// so each test starts from a clean process.
#include <functional>

namespace platform {

// Registers a reset function. Register once per piece of state (for example from
// a function-local static next to the singleton), not on every re-creation.
void registerTestReset(std::function<void()> reset);

// Runs every registered reset, newest first. Only tests call this.
void runTestResets();

}  // namespace platform
