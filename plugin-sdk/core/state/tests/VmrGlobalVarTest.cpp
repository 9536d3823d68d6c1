#include <gtest/gtest.h>

#include <optional>

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ViewController.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;
using platform::UserDefaults;

class VmrGlobalVarTest : public platform::testing::PlatformTest {};

TEST_F(VmrGlobalVarTest, MessageLimitsComeFromUserDefaults) {
  struct Case {
    std::optional<Json> stored;
    double timeLimit;
    std::uint64_t count;
  } cases[] = {
      {std::nullopt, 600, 100},
      {Json(""), 600, 100},
      {Json("900"), 900, 900},
      {Json("20"), 20, 20},
      {Json(180), 180, 180},
  };
  for (const auto& c : cases) {
    TearDown();  // a fresh process and sandbox for each case
    SetUp();
    if (c.stored) {
      UserDefaults::standard()->setObject(*c.stored, "VelmoraMsgTimeLimit");
      UserDefaults::standard()->setObject(*c.stored, "VelmoraMsgCount");
    }
    auto state = VmrGlobalVar::sharedVmrGlobalVar();
    EXPECT_EQ(state->requestTimeLimit(), c.timeLimit) << (c.stored ? c.stored->dump() : "nothing");
    EXPECT_EQ(state->requestCount(), c.count) << (c.stored ? c.stored->dump() : "nothing");
  }
}

TEST_F(VmrGlobalVarTest, StartsEmptyWithEmptyContainers) {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  EXPECT_EQ(state, VmrGlobalVar::sharedVmrGlobalVar());
  EXPECT_FALSE(state->isOpenLog());
  EXPECT_TRUE(state->pluginBizDataDic().is_object() && state->pluginBizDataDic().empty());
  EXPECT_TRUE(state->voiceParamsDic().is_object());
  EXPECT_TRUE(state->blueOperationMsgArr().is_array());
  EXPECT_FALSE(state->pluginListItem());
  EXPECT_EQ(state->redirectURL(), "");
  EXPECT_FALSE(state->isPluginListLocalData());
  state->pluginBizDataDic()["p1"] = Json::object();
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->pluginBizDataDic().size(), 1u);
}

TEST_F(VmrGlobalVarTest, WeakControllerReadsEmptyOnceGoneAndLogSwitchIsTheComponents) {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  auto controller = platform::ui::ViewController::create();
  state->setSuperController(controller);
  EXPECT_EQ(state->superController(), controller);
  controller.reset();
  EXPECT_FALSE(state->superController());

  state->setIsOpenLog(true);
  EXPECT_TRUE(platform::log::enabled(VmrGlobalVar::kLogComponent));
  state->setIsOpenLog(false);
  EXPECT_FALSE(state->isOpenLog());
}

}  // namespace
