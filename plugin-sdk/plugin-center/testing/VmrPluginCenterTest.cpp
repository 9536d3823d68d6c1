#include "plugin-sdk/plugin-center/testing/VmrPluginCenterTest.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/request/VmrModelManager.h"

namespace vmr::testing {

void VmrPluginCenterTest::SetUp() {
  VmrServerTest::SetUp();
  center = std::make_unique<standin::PluginCenterServer>(*sdk);
  VelmoraLib::share()->appInfo()->appId = "JQTEST_APP";
}

void VmrPluginCenterTest::TearDown() {
  observers_.clear();
  platform::waitForWorkerQueues();
  VmrServerTest::TearDown();
  center.reset();
}

void VmrPluginCenterTest::settle() {
  // Work run on the main queue may start further requests or worker tasks, so one pass is not
  // enough; four rounds follow such chains.
  for (int round = 0; round < 4; ++round) {
    waitFor([] { return VmrModelManager::managersInFlight() == 0; });
    platform::waitForWorkerQueues();
    platform::RunLoop::main().runUntilIdle();
  }
}

std::shared_ptr<int> VmrPluginCenterTest::countNotifications(const std::string& name) {
  auto count = std::make_shared<int>(0);
  observers_.push_back(platform::NotificationCenter::defaultCenter().addObserverForName(
      name, nullptr, [count](const platform::Notification&) { ++*count; }));
  return count;
}

platform::Json VmrPluginCenterTest::plugin(const std::string& pluginUid, platform::Json fields) {
  platform::Json object = {{"pluginUid", pluginUid}, {"title", "T " + pluginUid}, {"url", "https://p.example/" + pluginUid}};
  // Given fields win over the defaults: a passed title replaces "T a" for the id "a".
  for (auto it = fields.begin(); it != fields.end(); ++it) object[it.key()] = it.value();
  return object;
}

}  // namespace vmr::testing
