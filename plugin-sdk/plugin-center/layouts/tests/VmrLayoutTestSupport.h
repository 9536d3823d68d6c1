#pragma once
// A fixture of the layout tests: the 414-point phone (adaptRatio 1: L = 80,
// G = 4/3), a catalogue of n plug-ins, and the panel's main scroll view (on
// its tile page) in a key window holding the tile list.
#include <memory>
#include <string>

#include "platform/ui/Window.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverFlowView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallView.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/tiles/tests/VmrTileTestSupport.h"

class VmrLayoutTest : public VmrTileTest {
 protected:
  void SetUp() override {
    VmrTileTest::SetUp();
    useDevice(platform::DeviceProfile::Preset::Phone414x736);
    info = std::make_shared<VmrViewInfo>();
    VmrGlobalVar::sharedVmrGlobalVar()->setViewInfo(info);
  }
  static platform::Json plugins(int n, const std::string& prefix = "p") {
    platform::Json list = platform::Json::array();
    for (int i = 0; i < n; ++i) list.push_back(plugin(prefix + std::to_string(i)));
    return list;
  }
  // The main scroll view and its tile list on the tile page.
  std::shared_ptr<VmrPluginListView> build(double height = 400) {
    window = platform::ui::Window::create();
    window->makeKeyAndVisible();
    main = VmrMainScrollView::initWithFrame(platform::ui::Rect(0, 0, 414, height));
    window->addSubview(main);
    drain();
    return main->pluginListView();
  }

  std::shared_ptr<VmrViewInfo> info;
  std::shared_ptr<platform::ui::Window> window;
  std::shared_ptr<VmrMainScrollView> main;
};
