// The application's entry on the stand-in platform: boots the platform with the
// real clock, starts the application as the phone would (its delegate, the
// push client, the SDK, the home page with the panel) against local stand-in
// servers, then runs its roads one after another, or the one named:
// (agent-app --help, or app/CommandLine.cpp, says how it is called.)
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/ScreensIndex.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "testing/server/LocalServer.h"

namespace {
// The page of this run's screens; never destroyed (work on other threads may
// still report while the process exits).
app::ScreensIndex* runScreens = nullptr;
}  // namespace

namespace app {
void say(const std::string& line) {
  std::printf("agent-app: %s\n", line.c_str());
  std::fflush(stdout);
  if (runScreens) runScreens->note(line);
}
}  // namespace app

namespace {

struct Road {
  const char* name;
  const char* shows;
  std::function<void(platform::testing::LocalServer& server, const std::string& voice)> run;
};

// Every road, in the order of the whole run. A new capability's step joins
// the road it belongs to.
std::vector<Road> roads() {
  using platform::testing::LocalServer;
  using V = const std::string&;
  return {
      {"login", "the login screen signs the agent in; the personal centre's header after the login",
       [](LocalServer& s, V) {
         app::showShellLogin();
         app::showPersonalCenter(s);
       }},
      {"plugin", "a plug-in opened from the home page, the SDK's panel, its first-use guides, catalogue, web container and page commands",
       [](LocalServer& s, V) {
         app::showHomePlugin();
         app::showSdkStartUp(s);
         app::showSdkCore();
         app::showPluginCache(s);
         app::showPluginCenter(s);
         app::showPluginTiles(s);
         app::showAppCenter(s);
         app::showPanelRoot(s);
         app::showPanel(s);
         app::showPanelBar(s);
         app::showGuides(s);
         app::showWebContainer(s);
         app::showPageBridge(s);
         app::showPageCommands(s);
         app::showDevicePageCommands(s);
         app::showShareAndCrop(s);
         app::showOfflineCache(s);
       }},
      {"messages", "an older installation's message store migrated by the SDK's start-up in a fresh home; the message center pulls and shows messages; the panel's left screen lists them",
       [](LocalServer& s, V) {
         app::showOlderInstallation();
         app::showMessageCenter(s);
         app::showLeftScreen(s);
       }},
      {"menu", "a group's second-level menu opened from the home page and a tap routed; the menu's own screens",
       [](LocalServer&, V) {
         app::showHomeMenu();
         app::showSubHomeMenu();
         app::showShellDownload();
       }},
      {"signing", "a signing session to its sealed package; the check screen before a signature is submitted; a cancel while a confirm waits for its photo; the signing procedure from the home page, sealed and accepted",
       [](LocalServer& s, V voice) {
         app::showSignaturePad();
         app::showSignatureSession(s, voice);
         app::showSignatureCheckScreen();
         app::showHomeSigning();
         app::showMassSignature(s);
       }},
      {"face-check", "the shell's face-check web page from the home page; a face check with the liveness detector; the shell's face-check and policy-services web plug-ins from a page",
       [](LocalServer& s, V) {
         app::showHomeFaceCheck();
         app::showFaceCheck(s);
         app::showFacePlugins(s);
       }},
      {"recommend", "the recommendation module from More",
       [](LocalServer& s, V) {
         app::showHomeMore();
         app::showRecommendation(s);
       }},
      {"push", "a push received and acted on",
       [](LocalServer& s, V) {
         app::showPushClient(s);
         app::showPushManager(s);
       }},
      {"logout", "the agent logs out; the SDK's own login and logout against its routes",
       [](LocalServer& s, V) {
         app::showShellLogout();
         app::showSdkRequests(s);
       }},
      {"platform", "the run loop on the real clock and the native sample screens",
       [](LocalServer&, V) {
         app::showFoundation();
         app::showScreens();
       }},
  };
}

// Stops the stand-ins and ends the run.
int finish(platform::testing::LocalServer& server) {
  server.stop();
  platform::RunLoop::main().runUntilIdle();
  if (runScreens) {
    const std::string page = runScreens->write();
    app::say(page.empty() ? "the page of the screens could not be written" : "the screens of this run: " + page);
  }
  app::say("done");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Road> all = roads();
  std::vector<std::string> names;
  for (const auto& road : all) names.push_back(road.name);
  const std::string usage = app::usageText(names, platform::sandbox::defaultHome());

  std::string error;
  auto line = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (line && !line->road.empty() && std::find(names.begin(), names.end(), line->road) == names.end())
    error = "no road \"" + line->road + "\"";
  if (!line || !error.empty()) {
    std::fprintf(stderr, "agent-app: %s\n%s", error.c_str(), usage.c_str());
    return 2;
  }
  if (line->help) {
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (line->list) {
    for (const auto& road : all) std::printf("%-11s %s\n", road.name, road.shows);
    return 0;
  }
  const std::string& home = line->home;
  const std::string& only = line->road;
  const bool olderInstallation = line->olderInstallation;
  if (olderInstallation && home.empty()) {
    std::fprintf(stderr, "agent-app: --older-installation needs a home of its own (--home DIR)\n");
    return 2;
  }
  if (!home.empty()) platform::sandbox::setRoot(home);

  auto server = platform::testing::LocalServer::start();
  if (!server) {
    app::say("the local stand-in server did not start");
    return 1;
  }
  if (olderInstallation) {
    const int status = app::runOlderInstallation(*server);
    server->stop();
    platform::RunLoop::main().runUntilIdle();
    return status;
  }
  app::say("local stand-in server at " + server->baseUrl());
  platform::ui::render::installGraphics();
  runScreens = new app::ScreensIndex(platform::ui::render::screensFolder());
  runScreens->beginRoad("start-up", "the application started as the phone starts it: its delegate, the push client, the SDK, the home page with the panel");
  if (!app::startApplication(*server)) {
    app::say("the application did not start");
    return 1;
  }

  for (const auto& road : all) {
    if (!only.empty() && only != road.name) continue;
    runScreens->beginRoad(road.name, road.shows);
    app::say("== road " + std::string(road.name) + ": " + road.shows);
    road.run(*server, line->voice);
    app::showHomeAgain();
  }
  return finish(*server);
}
