// The application's entry on the stand-in platform: boots the platform with the
// real clock, starts the application as the phone would (its delegate, the
// push client, the SDK, the home page with the panel) against local stand-in
// servers, then runs its roads one after another, or the one named:
// (agent-app --help, or app/CommandLine.cpp, says how it is called.)
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/Roads.h"
#include "app/ScreensIndex.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Application.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "standin/servers/LocalServer.h"

namespace {
// The page of this run's screens; never destroyed (work on other threads may
// still report while the process exits).
app::ScreensIndex* runScreens = nullptr;
// --verbose: the steps' measurements are printed too.
bool verboseRun = false;
}  // namespace

namespace app {
void say(const std::string& line) {
  std::printf("agent-app: %s\n", line.c_str());
  std::fflush(stdout);
  if (runScreens) runScreens->note(line);
}
void detail(const std::string& line) {
  if (verboseRun) say(line);
}
}  // namespace app

namespace {

using Step = std::function<void(standin::LocalServer& server, const std::string& voice)>;

// What each road of app/Roads.cpp runs. A new capability's step joins the
// road it belongs to (and its screens that road's list).
std::map<std::string, Step> roadSteps() {
  using standin::LocalServer;
  using V = const std::string&;
  return {
      {"login",
       [](LocalServer& s, V) {
         app::showShellLogin();
         app::showPersonalCenter(s);
       }},
      {"sdk-startup",
       [](LocalServer& s, V) {
         app::showSdkStartUp(s);
         app::showSdkCore();
       }},
      {"plugin-center",
       [](LocalServer& s, V) {
         app::showHomePlugin();
         app::showPluginCache(s);
         app::showPluginCenter(s);
         app::showPluginTiles(s);
         app::showAppCenter(s);
       }},
      {"panel",
       [](LocalServer& s, V) {
         app::showPanelRoot(s);
         app::showPanel(s);
         app::showPanelBar(s);
         app::showGuides(s);
       }},
      {"web-container",
       [](LocalServer& s, V) {
         app::showWebContainer(s);
         app::showPageBridge(s);
         app::showPageCommands(s);
         app::showDevicePageCommands(s);
         app::showShareAndCrop(s);
       }},
      {"offline-cache", [](LocalServer& s, V) { app::showOfflineCache(s); }},
      {"messages",
       [](LocalServer& s, V) {
         app::showOlderInstallation();
         app::showMessageCenter(s);
         app::showLeftScreen(s);
       }},
      {"menu",
       [](LocalServer&, V) {
         app::showHomeMenu();
         app::showSubHomeMenu();
         app::showShellDownload();
       }},
      {"signing",
       [](LocalServer& s, V voice) {
         app::showSignaturePad();
         app::showSignatureSession(s, voice);
         app::showSignatureCheckScreen();
         app::showHomeSigning();
         app::showMassSignature(s);
       }},
      {"face-check",
       [](LocalServer& s, V) {
         app::showHomeFaceCheck();
         app::showFaceCheck(s);
         app::showFacePlugins(s);
       }},
      {"recommend",
       [](LocalServer& s, V) {
         app::showHomeMore();
         app::showRecommendation(s);
       }},
      {"push",
       [](LocalServer& s, V) {
         app::showPushClient(s);
         app::showPushManager(s);
       }},
      {"logout",
       [](LocalServer& s, V) {
         app::showShellLogout();
         app::showSdkRequests(s);
       }},
      {"platform",
       [](LocalServer&, V) {
         app::showFoundation();
         app::showScreens();
       }},
  };
}

// Ends the application as the phone does at a quit (its components write
// what they keep waiting), then stops the stand-ins and ends the run.
int finish(standin::LocalServer& server) {
  platform::ui::Application::shared().simulateTerminate();
  platform::RunLoop::main().runUntilIdle();
  server.stop();
  platform::RunLoop::main().runUntilIdle();
  if (runScreens) {
    const std::string page = runScreens->write();
    for (const auto& mismatch : runScreens->mismatches()) app::say("warning: " + mismatch);
    app::say(page.empty() ? "the page of the screens could not be written" : "the screens of this run: " + page);
  }
  app::say("done");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<app::RoadInfo>& all = app::roadList();
  const std::map<std::string, Step> steps = roadSteps();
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
    for (const auto& road : all) std::printf("%-14s %s\n", road.name.c_str(), road.shows.c_str());
    return 0;
  }
  verboseRun = line->verbose;
  // The components' own log lines: warnings and errors only, every line with --verbose.
  platform::log::setStandardErrorLevel(verboseRun ? platform::log::Level::Debug : platform::log::Level::Warning);
  const std::string& home = line->home;
  const std::string& only = line->road;
  const bool olderInstallation = line->olderInstallation;
  if (olderInstallation && home.empty()) {
    std::fprintf(stderr, "agent-app: --older-installation needs a home of its own (--home DIR)\n");
    return 2;
  }
  if (!home.empty()) platform::sandbox::setRoot(home);

  auto server = standin::LocalServer::start();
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
  runScreens->beginRoad(app::startUpRoad().name, app::startUpRoad().shows, app::startUpRoad().screens);
  if (!app::startApplication(*server)) {
    app::say("the application did not start");
    return 1;
  }

  for (const auto& road : all) {
    if (!only.empty() && only != road.name) continue;
    runScreens->beginRoad(road.name, road.shows, road.screens);
    app::say("== road " + road.name + ": " + road.shows);
    steps.at(road.name)(*server, line->voice);
    app::showHomeAgain();
  }
  return finish(*server);
}
