// The application's start-up, from its entry to the home page's first
// rendered frame, with the stand-in servers already up: the shell's
// application delegate launched (outside kits, the SDK's identity), the
// plug-in SDK created, the home page made the key window's root, its view
// loaded (the SDK started for the test environment, the panel embedded, the
// first refresh asked) and the window rendered once. Beside it, its floor:
// the platform alone launching the application object, a window and one
// rendered label. The start-up reports each part's share of its time
// ("launch", "sdk", "home", "frame").
//
// Every round starts from a process state without singletons (the resets the
// tests use) in the same home, as a phone's later launch; the replies to the
// requests the start-up sent are drained outside the timing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/ui/render/Renderer.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"
#include "shell/app-delegate/AppDelegate.h"
#include "shell/home/HomeViewController.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/SdkServer.h"
#include "bench/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Servers {
  std::string home;
  std::unique_ptr<standin::LocalServer> server;
  std::unique_ptr<standin::SdkServer> sdk;
};

// The home and the stand-in servers, made once and removed at exit.
Servers& servers() {
  static Servers* made = [] {
    auto* s = new Servers();
    s->home = bench::scratchFolder("startup") + "/home";
    platform::sandbox::setRoot(s->home);
    s->server = standin::LocalServer::start();
    if (!s->server) std::abort();
    s->sdk = std::make_unique<standin::SdkServer>(*s->server);
    return s;
  }();
  return *made;
}

// A process without singletons, the bundle and the settings in place.
void freshProcess() {
  platform::waitForWorkerQueues();
  platform::RunLoop::main().runUntilIdle();
  platform::ProcessServices::startOver();
  platform::sandbox::setRoot(servers().home);
  platform::RunLoop::main().setManualClock(true);
  platform::ui::render::installGraphics();
  vmr::testing::installMainBundle();
  VmrSettings settings = VmrSettings::current();
  settings.configProductionHost = servers().sdk->productionConfigHost();
  settings.configTestHost = servers().sdk->testConfigHost();
  VmrSettings::setCurrent(settings);
  AppDelegate::Settings launch;
  launch.startPush = false;
  AppDelegate::setSettings(launch);
}

// The replies of the start-up's requests, outside the timing.
void drain() {
  auto& loop = platform::RunLoop::main();
  loop.runUntil([] { return VmrModelManager::managersInFlight() == 0; }, 5);
  platform::waitForWorkerQueues();
  loop.runUntilIdle();
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_ApplicationStartUp(benchmark::State& state) {
  double launch = 0, sdk = 0, home = 0, frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    freshProcess();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    auto delegate = AppDelegate::shareAppDelegate();
    auto& application = platform::ui::Application::shared();
    VelmoraLib::installInitialisation();
    VmrMessageCenterManager::install();
    VmrPanelServices::install();
    VmrWebContainer::installDefaults();
    VmrPluginCenter::install();
    VelmoraLib::share();
    const auto t2 = Clock::now();
    application.setDelegate(delegate);
    application.simulateLaunch();
    const auto t3 = Clock::now();
    auto window = platform::ui::Window::create();
    auto page = HomeViewController::create();
    auto navigation = platform::ui::NavigationController::initWithRootViewController(page);
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    const auto t4 = Clock::now();
    auto bitmap = platform::ui::render::renderWindow(window, 1);
    benchmark::DoNotOptimize(bitmap);
    const auto t5 = Clock::now();
    launch += seconds(t3 - t2);
    sdk += seconds(t2 - t0);
    home += seconds(t4 - t3);
    frame += seconds(t5 - t4);
    state.PauseTiming();
    drain();
    window->setHidden(true);
    state.ResumeTiming();
  }
  const double all = launch + sdk + home + frame;
  if (all > 0) {
    state.counters["launch"] = launch / all;
    state.counters["sdk"] = sdk / all;
    state.counters["home"] = home / all;
    state.counters["frame"] = frame / all;
  }
}
BENCHMARK(BM_ApplicationStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the application object launched, a window and one label rendered.
void BM_PlatformStartUpFloor(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    freshProcess();
    state.ResumeTiming();
    auto& application = platform::ui::Application::shared();
    application.setDelegate(std::make_shared<platform::ui::ApplicationDelegate>());
    application.simulateLaunch();
    auto window = platform::ui::Window::create();
    auto root = platform::ui::ViewController::create();
    auto label = platform::ui::Label::initWithFrame({{16, 28}, {343, 30}});
    label->setText("代理人首页");
    root->view()->addSubview(label);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto bitmap = platform::ui::render::renderWindow(window, 1);
    benchmark::DoNotOptimize(bitmap);
    state.PauseTiming();
    window->setHidden(true);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlatformStartUpFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
