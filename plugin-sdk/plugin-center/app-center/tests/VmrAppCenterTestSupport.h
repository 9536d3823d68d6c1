/*
 * The fixture turns small JSON objects into stored catalogue entries, cards and device state, and
 * reads back what the code under test did. A typical path is store, then install, then card, since
 * the installed lists are computed from the stored catalogue and a card takes its face from them.
 * Work handed to queues is finished with drain, while timers and animations are stepped with
 * advance. Results come from shared recorders for opened addresses, events and transitions, and
 * from the key window's subviews.
 */
#pragma once
// A fixture of the app center's tests: apps stored in the catalogue, schemes
// installed on the device, pictures from the tile image stand-in on the
// plug-in center's server, a key window for the notices, and the analytics
// events and transitions recorded.
#include <memory>
#include <string>

#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/request/VmrDatabaseServer.h"
#include "plugin-sdk/panel/notice/VmrProgressHUDView.h"
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "plugin-sdk/plugin-center/app-center/VmrAppView.h"
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterViewManager.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListDatabaseServer.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/plugin-center/testing/VmrPluginCenterTest.h"
#include "standin/servers/tiles/TileImageServer.h"

class VmrAppCenterTest : public vmr::testing::VmrPluginCenterTest {
 protected:
  void SetUp() override {
    VmrPluginCenterTest::SetUp();
    VmrPluginCenter::install();
    VmrPanelServices::install();  // the panel that shows the views
    tiles = std::make_unique<standin::TileImageServer>(*server);
    window = platform::ui::Window::create();
    window->makeKeyAndVisible();
  }

  // Entries in `fields` replace the defaults of the same name and leave the others: app("a",
  // {{"iosUrl", ""}}) still has the package "pkga", which is the scheme to hand to install.
  static platform::Json app(const std::string& id, platform::Json fields = platform::Json::object()) {
    platform::Json object = {{"appId", id},           {"appName", "App " + id}, {"iosPkg", "pkg" + id},
                             {"iosUrl", "https://store.example/" + id}, {"description", "d " + id},
                             {"bgColor", "10,20,30"}, {"appSize", "12M"}};
    for (auto it = fields.begin(); it != fields.end(); ++it) object[it.key()] = it.value();
    return object;
  }
  static void store(const platform::Json& list) {
    // A failed ASSERT returns from this helper alone, so the calling test goes on with the old
    // catalogue.
    ASSERT_TRUE(VmrDatabaseServer::create<VmrAppListDatabaseServer>()->replaceWithItems(list));
  }
  // Installs the app's scheme on the device and lets the manager see it.
  static void install(const std::string& scheme) {
    // The scheme has to be added before the lists are recomputed, because isAppInstall answers
    // from the last computed lists.
    platform::ui::Application::shared().addInstalledURLScheme(scheme);
    VmrDownloadCenterViewManager().isAppListRenew();
  }
  static std::shared_ptr<VmrAppView> card(const platform::Json& object, double height = 100, int dimension = 1,
                                          std::weak_ptr<VmrAppViewFlippedNotify> delegate = {}) {
    auto view = VmrAppView::initWithFrame(platform::ui::Rect(0, 0, 80, height),
                                          VmrAppListItem::getInstanceFromJSONDictionary(object), dimension, 20150827,
                                          std::move(delegate));
    drain();
    return view;
  }
  static void drain() {
    // Workers are waited for first, so that what they post to the main loop is run by the next
    // line. Worker jobs started by that main-loop work need another drain.
    platform::waitForWorkerQueues();
    platform::RunLoop::main().runUntilIdle();
  }
  static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
  static void offline() {
    // The profile is copied and put back with one field changed, which keeps the machine and the
    // other settings.
    auto profile = platform::DeviceProfile::current();
    profile.reachability = platform::DeviceProfile::Reachability::None;
    platform::DeviceProfile::setCurrent(profile);
  }
  static int events(const std::string& label) {
    int n = 0;
    for (const auto& event : platform::AnalyticsClient::shared().events())
      if (event.label == label) ++n;
    return n;
  }
  static int transitions(const platform::ui::View* container) {
    // The count runs over the recorder's whole list, so two flips of one card give 2.
    int n = 0;
    for (const auto& record :
         platform::ui::AnimationRecorder::shared().recordsOfKind(platform::ui::AnimationRecord::Kind::Transition))
      if (record.view == container && record.name == "flipFromLeft") ++n;
    return n;
  }
  // The notice shown on the key window, if any.
  std::string notice() const {
    // The first notice found wins; an empty result can also mean a notice with an empty title.
    for (const auto& view : window->subviews())
      if (auto shown = std::dynamic_pointer_cast<VmrProgressHUDView>(view)) return shown->titleLabel()->text();
    return "";
  }

  std::unique_ptr<standin::TileImageServer> tiles;
  std::shared_ptr<platform::ui::Window> window;
};
