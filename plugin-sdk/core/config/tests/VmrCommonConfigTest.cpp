/*
 * Checks how configuration values reach the user defaults and the global state, by two routes.
 * apply hands a body straight to a fresh manager, while fetch runs the whole request against the
 * test server, including the once-a-day check. Managers are made anew for each call, so what
 * carries over between calls is the stored defaults and the shared global state; the order of
 * calls within a test therefore matters.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/config/VmrCommonConfigManager.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"

namespace {

using platform::Json;
using platform::UserDefaults;
using standin::Reply;

class VmrCommonConfigTest : public vmr::testing::VmrServerTest {
 protected:
  // The reply is handled asynchronously, so this waits until no manager is in flight and then
  // drains the main queue, where the mask notification is posted; a count read before that could
  // miss it.
  void fetch() {
    std::make_shared<VmrCommonConfigManager>()->loadData();
    waitFor([] { return VmrModelManager::managersInFlight() == 0; });
    platform::RunLoop::main().runUntilIdle();
  }
  void apply(const Json& body) { std::make_shared<VmrCommonConfigManager>()->handleCommonConfigBodyData(body); }
  std::shared_ptr<VmrGlobalVar> state() { return VmrGlobalVar::sharedVmrGlobalVar(); }
};

// The rows build on one another: a refused value shows as the result of the row before. "120"
// leaves the starting 600, "180" is taken as the lower bound, "3601" leaves 180, and "9" leaves
// the count at 100 until "10" is accepted.
TEST_F(VmrCommonConfigTest, MessageLimitsOnlyInRange) {
  struct Case {
    Json body;
    double timeLimit;
    std::uint64_t count;
  } cases[] = {
      {{{"messageTimeLimit", "120"}}, 600, 100},
      {{{"messageTimeLimit", "180"}}, 180, 100},
      {{{"messageTimeLimit", "3601"}}, 180, 100},
      {{{"messageTimeLimit", 3600}}, 3600, 100},
      {{{"messageCount", "9"}}, 3600, 100},
      {{{"messageCount", "10"}}, 3600, 10},
      {{{"messageCount", ""}}, 3600, 10},
  };
  for (const auto& c : cases) {
    apply(c.body);
    EXPECT_EQ(state()->requestTimeLimit(), c.timeLimit) << c.body.dump();
    EXPECT_EQ(state()->requestCount(), c.count) << c.body.dump();
  }
  // The dump has no quotation marks, so the accepted 3600 was stored as the number it came as, not
  // as text.
  EXPECT_EQ(UserDefaults::standard()->objectForKey("VelmoraMsgTimeLimit")->json()->dump(), "3600");
  EXPECT_EQ(UserDefaults::standard()->stringForKey("VelmoraMsgCount"), "10");
}

TEST_F(VmrCommonConfigTest, SuppliedValuesAreStoredAsTheyCame) {
  apply({{"maskColor", "#112233"}, {"maskRatio", 0.4}, {"msgCenterSwitch", "Y"}, {"msgCenterUrl", "https://m"}});
  apply({{"msgCenterSwitch", ""}, {"maskColor", nullptr}});  // not supplied: the stored values stay
  auto defaults = UserDefaults::standard();
  EXPECT_EQ(defaults->stringForKey("VelmoraMaskColor"), "#112233");
  EXPECT_EQ(*defaults->objectForKey("VelmoraMaskAlpha")->json(), Json(0.4));
  EXPECT_EQ(defaults->stringForKey("VelmoraMsgCenterKey"), "Y");
  EXPECT_EQ(defaults->stringForKey("VelmoraMsgCenterUrl"), "https://m");
}

TEST_F(VmrCommonConfigTest, OncePerDayAndAnEmptyPayloadCounts) {
  int masks = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserverForName(
      VmrCommonConfigManager::kRenewMaskNotification, nullptr, [&](const platform::Notification&) { ++masks; });
  sdk->setGenericConfig(nullptr);  // {"code":"0","body":null}
  fetch();
  ASSERT_EQ(sdk->requestsFor("getGenericCfg").size(), 1u);
  EXPECT_EQ(sdk->requestsFor("getGenericCfg")[0].formValue("command"), "initialConfig");
  EXPECT_TRUE(UserDefaults::standard()->dateForKey("VelmoraRequestConfigDate"));
  EXPECT_EQ(masks, 1);
  // The first answer stored the request date although its body was null, so this second call on
  // the same day sends nothing and the count stays at one.
  fetch();
  EXPECT_EQ(sdk->requestsFor("getGenericCfg").size(), 1u);
}

// The stored "N" would turn into "Y" if the body of the reply with code "1" were applied. The
// missing date matters twice: it shows that a bad reply does not count as the day's configuration,
// and it lets the next round send its request on the same day.
TEST_F(VmrCommonConfigTest, BadRepliesChangeNothing) {
  UserDefaults::standard()->setString("N", "VelmoraMsgCenterKey");
  for (const Reply& reply : {Reply::text("not json"), Reply::json(R"({"code":"1","body":{"msgCenterSwitch":"Y"}})"),
                             Reply::statusOnly(502)}) {
    sdk->setActionHandler("getGenericCfg", [reply](const auto&) { return reply; });
    fetch();
    EXPECT_FALSE(UserDefaults::standard()->dateForKey("VelmoraRequestConfigDate"));
    EXPECT_EQ(UserDefaults::standard()->stringForKey("VelmoraMsgCenterKey"), "N");
  }
}

}  // namespace
