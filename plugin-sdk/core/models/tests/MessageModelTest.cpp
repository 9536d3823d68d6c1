#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "plugin-sdk/core/models/VmrMsgModel.h"
#include "plugin-sdk/core/models/VmrPullMsgTimeModel.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;

class MessageModelTest : public platform::testing::PlatformTest {};

TEST_F(MessageModelTest, FreshRecordsHoldTheirDefaults) {
  VmrMsgModel m;
  EXPECT_EQ(m.vmr_isReaded, "1");
  EXPECT_EQ(m.vmr_isDisplayed, "1");
  EXPECT_EQ(m.vmr_msgTime, Json(0));
  EXPECT_EQ(m.vmr_orderIndex, Json(""));
  int empty = 0;
  for (const std::string& name : VmrMsgModel::getAllProperties()) {
    Json value = *m.valueForKey(name);
    empty += value == Json("");
  }
  EXPECT_EQ(empty, 16);  // 15 texts and the sort index
  for (const std::string& name : VmrPullMsgTimeModel::getAllProperties())
    EXPECT_EQ(*VmrPullMsgTimeModel().valueForKey(name), Json("")) << name;
}

TEST_F(MessageModelTest, DictionaryBuilderTakesOnlyTexts) {
  struct Case {
    const char* name;
    Json dictionary;
    Json msgTime;
    std::string isReaded;
    std::string msgTitle;
  };
  const Case cases[] = {
      {"TimeText", {{"msgTime", "20260115103000"}}, Json(20260115103000LL), "1", ""},
      {"TimeNumber", {{"msgTime", 20260115103000LL}}, Json(0), "1", ""},
      {"TimeNotANumber", {{"msgTime", "soon"}}, Json(0), "1", ""},
      {"ReadFlagNumber", {{"isReaded", 2}, {"msgTitle", ""}}, Json(0), "1", ""},
      {"Texts", {{"isReaded", "2"}, {"msgTitle", "标题"}, {"vmr_msgTitle", "ignored"}}, Json(0), "2", "标题"},
      {"NotADictionary", Json::array({"msgTitle"}), Json(0), "1", ""},
  };
  for (const Case& c : cases) {
    VmrMsgModel m = VmrMsgModel::getInstanceFromJSONDataDictionary(c.dictionary);
    EXPECT_EQ(m.vmr_msgTime, c.msgTime) << c.name;
    EXPECT_EQ(m.vmr_isReaded, c.isReaded) << c.name;
    EXPECT_EQ(m.vmr_msgTitle, c.msgTitle) << c.name;
  }
  EXPECT_EQ(VmrMsgModel::getInstanceFromJSONDataDictionary({{"msgTime", "20260115103000"}}).vmr_msgTime.dump(),
            "20260115103000");

  VmrPullMsgTimeModel t = VmrPullMsgTimeModel::getInstanceFromJSONDataDicionary(
      {{"pullMsgTime", ""}, {"vorbId", "v-1"}, {"userId", 7}});
  EXPECT_EQ(t.vmr_pullMsgTime, "");
  EXPECT_EQ(t.vmr_vorbId, "v-1");
  EXPECT_EQ(t.vmr_userId, "");
}

TEST_F(MessageModelTest, ObjectBuilderCopiesFullNamesOrNothing) {
  auto titled = VmrMsgModel::getMsgModel(Json{{"vmr_msgTitle", "标题"}, {"vmr_msgTime", 5}});
  ASSERT_TRUE(titled);
  EXPECT_EQ(titled->vmr_msgTitle, "标题");
  EXPECT_EQ(titled->vmr_msgTime, Json(5));
  EXPECT_EQ(titled->vmr_isReaded, "1");

  auto unprefixed = VmrMsgModel::getMsgModel(Json{{"msgTitle", "标题"}});
  ASSERT_TRUE(unprefixed);
  EXPECT_EQ(unprefixed->vmr_msgTitle, "");

  VmrMsgModel source;
  source.vmr_pullMessageId = "p1";
  source.vmr_orderIndex = 3;
  auto copy = VmrMsgModel::getMsgModel(source);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->vmr_pullMessageId, "p1");
  EXPECT_EQ(copy->vmr_orderIndex, Json(3));

  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(true);
  platform::log::Capture capture;
  EXPECT_FALSE(VmrMsgModel::getMsgModel(VmrPullMsgTimeModel()));  // does not know the names
  EXPECT_TRUE(capture.contains("msg model exception:"));
  EXPECT_FALSE(VmrMsgModel::getMsgModel(Json{{"vmr_msgTitle", Json::array()}}));
  EXPECT_FALSE(VmrPullMsgTimeModel::getPluginModel(VmrMsgModel()));
  EXPECT_TRUE(capture.contains("msg time exception:"));
  auto time = VmrPullMsgTimeModel::getPluginModel(Json{{"vmr_vorbId", "v-1"}});
  ASSERT_TRUE(time);
  EXPECT_EQ(time->vmr_vorbId, "v-1");
}

}  // namespace
