#pragma once
// Helpers shared by the steps that drive the plug-in SDK against its
// stand-in routes: a window for the screens, the stand-in's request configuration kept as the local
// copy, the tile catalogue loaded from the plug-in center's stand-in, the
// message center started, a sample agent signed in, the route the
// configuration gives message pulls, and one pull of the signed-in user's
// messages.
// Main thread only; the pull waits on the main run loop with a bound, so a
// stand-in that never answers ends the wait instead of the run.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "plugin-sdk/core/host/LoginInfo.h"

namespace platform::ui {
class Window;
}
namespace standin {
class LocalServer;
class PluginCenterServer;
class SdkServer;
}

namespace app {

// The SDK downloads its request configuration from the stand-in's hosts.
void useStandInHosts(const standin::SdkServer& sdk);

// Writes the stand-in's request configuration (it names this run's port) as
// the SDK's local copy and has the SDK read it again.
void keepRequestConfiguration(const standin::SdkServer& sdk);

// The stand-in's catalogue set to `list` (data version `version`) and loaded
// by the SDK as one tile page in the cover-flow style, its requests waited for.
void loadTileCatalogue(standin::PluginCenterServer& center, const platform::Json& list,
                       const std::string& version);

// The host plug-in "扫一扫" (shown as the host's, "displayScenarios" "F") as the
// stand-in's whole catalogue (data version `version`), opened at `pageUrl`;
// its page at kHostScanPagePath of `server` shows `caption` and asks for the
// host's extra parameter.
inline constexpr const char* kHostScanPagePath = "/host-plugins/scan/index.html";
void serveHostScanPlugin(standin::LocalServer& server, standin::PluginCenterServer& center,
                         const std::string& pageUrl, const std::string& caption, const std::string& version);

// The message center as the SDK starts it: the observable, the facade behind
// its seam, the store in the home; true when the store opened.
bool startMessageCenter();

// Signs a sample agent in (after startMessageCenter): its ticket and account,
// the login time now, and the account's pull times forgotten (a home kept
// from an earlier run holds them; without them the stand-in's sample messages
// do not come again). The login, for what else the step sets on it.
std::shared_ptr<LoginInfo> signInSampleAgent(const std::string& ssoTicket, const std::string& vorbId);

// A key, visible window in the host page's dark colour, for a step's screens.
std::shared_ptr<platform::ui::Window> demoWindow();

// The path on `server` where the configuration sends message pulls in the
// SDK's current environment; the production route when the configuration
// names none on this server.
std::string messagePullPath(const standin::LocalServer& server);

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
