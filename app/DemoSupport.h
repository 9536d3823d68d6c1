#pragma once
// Helpers shared by the steps that drive the plug-in SDK against its
// stand-in routes: the stand-in's request configuration kept as the local
// copy, the route the configuration gives message pulls, and one pull of
// the signed-in user's messages.
// Main thread only; the pull waits on the main run loop with a bound, so a
// stand-in that never answers ends the wait instead of the run.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

namespace platform::testing {
class LocalServer;
class SdkServer;
}

namespace app {

// Writes the stand-in's request configuration (it names this run's port) as
// the SDK's local copy and has the SDK read it again.
void keepRequestConfiguration(const platform::testing::SdkServer& sdk);

// The path on `server` where the configuration sends message pulls in the
// SDK's current environment; the production route when the configuration
// names none on this server.
std::string messagePullPath(const platform::testing::LocalServer& server);

// One pulled page: its messages, the model of what is left to pull (0 when
// nothing) and whether the pull succeeded.
struct PulledPage {
  std::optional<platform::Json> list;
  int model = 0;
  bool success = false;
};

// Pulls the signed-in user's first page of messages once, the pull limit
// lifted for it (an earlier step may have pulled just now); nothing when no
// answer came.
std::optional<PulledPage> pullFirstPageNow();
// The same; true when the pull succeeded.
bool pullMessagesNow();

}  // namespace app
