// The application's entry on the stand-in platform: boots the platform with the
// real clock against the local stand-in servers, shows what the components can
// do, and exits when done.
#include <cstdio>
#include <string>

#include "app/Demo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "testing/server/LocalServer.h"

namespace app {
void say(const std::string& line) { std::printf("agent-app: %s\n", line.c_str()); std::fflush(stdout); }
}  // namespace app

int main(int argc, char** argv) {
  std::string home;
  std::string voice;  // a WAV file the signer's recording plays
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--home" && i + 1 < argc) home = argv[++i];
    if (arg == "--voice" && i + 1 < argc) voice = argv[++i];
  }
  if (!home.empty()) platform::sandbox::setRoot(home);

  auto server = platform::testing::LocalServer::start();
  if (!server) {
    app::say("the local stand-in server did not start");
    return 1;
  }
  app::say("local stand-in server at " + server->baseUrl());

  platform::ui::render::installGraphics();
  app::showFoundation();
  app::showPageBridge(*server);
  app::showPluginCache(*server);
  app::showOfflineCache(*server);
  app::showScreens();
  app::showSignaturePad();
  app::showSignatureSession(*server, voice);
  app::showMassSignature(*server);
  app::showFaceCheck(*server);
  app::showFacePlugins(*server);
  app::showSdkStartUp(*server);
  app::showSdkCore();
  app::showMessageCenter(*server);
  app::showPushClient(*server);
  app::showPushManager(*server);
  app::showRecommendation(*server);
  app::showSdkRequests(*server);
  app::showPluginCenter(*server);
  app::showPluginTiles(*server);
  app::showAppCenter(*server);
  app::showLeftScreen(*server);
  app::showWebContainer(*server);
  app::showShellDownload();
  app::showSubHomeMenu();
  app::showPageCommands(*server);
  app::showDevicePageCommands(*server);
  app::showPanel(*server);
  app::showPanelBar(*server);
  app::showPersonalCenter(*server);

  server->stop();
  platform::RunLoop::main().runUntilIdle();
  app::say("done");
  return 0;
}
