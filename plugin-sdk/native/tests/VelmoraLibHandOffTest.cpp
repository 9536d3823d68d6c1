// The host facade's hand-offs reaching the page commands through a real
// plug-in page: the host's answer to a page's native request, and the shared
// values the host and pages both use.
#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

namespace {

using platform::Json;

class NativeWorkHost : public OnVelmoraBusinessDelegate {
 public:
  bool respondsToOnHostAppNativeHandle() const override { return true; }
  void onHostAppNativeHandle(const Json& request) override { requests.push_back(request); }
  std::vector<Json> requests;
};

class VelmoraLibHandOffTest : public vmr::testing::VmrContainerTest {};

TEST_F(VelmoraLibHandOffTest, TheHostsAnswerReachesTheWaitingPage) {
  auto host = std::make_shared<NativeWorkHost>();
  auto lib = VelmoraLib::share();
  lib->setDelegate(host);
  ASSERT_TRUE(page->open());
  page->callnative("h5InvokeHostApp", Json::array({"ok", "fail", {{"exParams", "{\"scan\":\"qr\"}"}}}));
  platform::RunLoop::main().runUntil([&] { return !host->requests.empty(); }, 5);
  ASSERT_EQ(host->requests.size(), 1u);
  EXPECT_EQ(host->requests[0], (Json{{"scan", "qr"}}));
  lib->onBackToHostAppNativeHandleType(0, "C-001");
  // Type 0 answers the value as a JSON string.
  EXPECT_EQ(page->recorded(), Json::array({Json::array({"ok", "string", "\"C-001\""})}));
  page->clearRecorded();
  lib->onBackToHostAppNativeHandleType(0, "again");  // nothing waits any more
  EXPECT_EQ(page->recorded(), Json::array());
}

TEST_F(VelmoraLibHandOffTest, SharedValuesAreTheSameForHostAndPages) {
  ASSERT_TRUE(page->open());
  auto lib = VelmoraLib::share();
  EXPECT_TRUE(lib->setPluginValue("42", "planA_count"));
  EXPECT_FALSE(lib->setPluginValue("42", "nokey"));
  page->callnative("getShareData", Json::array({"ok", "fail", Json::array({"planA_count"})}));
  EXPECT_EQ(page->recorded(), Json::array({Json::array({"ok", "string", "{\"planA_count\":\"42\"}"})}));
  page->callnative("setShareData", Json::array({"ok", "fail", {{"planA_name", "王女士"}}}));
  EXPECT_EQ(lib->getPluginValueForKey("planA_name"), Json("王女士"));
  EXPECT_FALSE(lib->getPluginValueForKey("planA_missing"));
}

}  // namespace
