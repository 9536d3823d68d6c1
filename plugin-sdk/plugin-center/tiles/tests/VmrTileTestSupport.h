/*
 * Gives tile tests a short path from catalogue data to a finished view. The helpers act on shared
 * objects, so a test stores the catalogue before it asks for a tile and sets content before it
 * renews one.
 */
#pragma once
// A fixture of the tile tests: a catalogue stored from plug-in objects, tiles
// made from it, the content dictionary, and the analytics events recorded.
#include <memory>
#include <string>

#include "platform/device/AnalyticsClient.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListDatabaseServer.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/plugin-center/testing/VmrPluginCenterTest.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

class VmrTileTest : public vmr::testing::VmrPluginCenterTest {
 protected:
  // The base fixture goes first, then the plug-in center, then the panel services.
  void SetUp() override {
    VmrPluginCenterTest::SetUp();
    VmrPluginCenter::install();
    VmrPanelServices::install();  // the panel that shows the views
  }
  static void store(const platform::Json& list) {
    // A failed assertion here leaves only this helper; the test that called it goes on, marked as
    // failed.
    ASSERT_TRUE(VmrPluginListDatabaseServer::sharedVmrPluginDatabaseServer()->replaceWithItems(list));
  }
  // A tile of the stored plug-in (its picture answers delivered).
  static std::shared_ptr<VmrPluginView> tile(const std::string& id, unsigned viewType = 0, long tag = 10003) {
    auto view = VmrPluginView::initWithPluginListItem(VmrPluginListManager::getPluginListItemPluginId(id), tag, viewType);
    drain();
    return view;
  }
  // Workers come first because their results may be posted to the main loop, which is then run
  // until nothing is left.
  static void drain() {
    platform::waitForWorkerQueues();
    platform::RunLoop::main().runUntilIdle();
  }
  static void setContent(const platform::Json& contents) {
    VmrGlobalVar::sharedVmrGlobalVar()->setPluginBizDataDic(contents);
  }
  // Title and count are JSON values, not strings, so that a test can also pass null, a number or
  // an object.
  static platform::Json content(const std::string& id, platform::Json title, platform::Json count,
                                const std::string& resultCode = "0") {
    return {{"resultCode", resultCode},
            {"pluginUid", id},
            {"bizData", {{"disTitle", title}, {"disSubTitle", "sub"}, {"disMsgCount", count}}}};
  }
  static int events(const std::string& label) {
    int n = 0;
    for (const auto& event : platform::AnalyticsClient::shared().events())
      if (event.label == label) ++n;
    return n;
  }
  // Key 1 gives the side of a tile and key 0 the gap between two.
  static double side() { return VmrPluginView::getConfigDataWithKey(1); }
  static double gap() { return VmrPluginView::getConfigDataWithKey(0); }
};
