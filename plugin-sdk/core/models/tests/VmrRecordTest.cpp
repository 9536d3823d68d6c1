#include <gtest/gtest.h>

#include "plugin-sdk/core/models/VmrMsgModel.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/models/VmrPullMsgTimeModel.h"
#include "plugin-sdk/core/models/VmrVoiceMapperListItem.h"

using platform::Json;

TEST(VmrRecordTest, BaseDeclaresNothingAndRecordsListOnlyTheirOwn) {
  EXPECT_TRUE(VmrItem::getAllProperties().empty());
  EXPECT_EQ(VmrVoiceMapperListItem::getAllProperties(),
            (std::vector<std::string>{"key", "ownerPluginId", "type", "url", "orderIndex"}));
  VmrPluginListItem item;
  const VmrItem& asItem = item;
  EXPECT_EQ(asItem.declaredProperties().size(), 34u);
  EXPECT_EQ(asItem.declaredProperties().front(), "pluginUid");
  EXPECT_EQ(asItem.declaredProperties().back(), "pluginVersion");
}

TEST(VmrRecordTest, NewMessageIsUnreadUndisplayedAtTimeZero) {
  VmrMsgModel message;
  EXPECT_EQ(message.valueForKey("vmr_isReaded"), Json("1"));
  EXPECT_EQ(message.valueForKey("vmr_isDisplayed"), Json("1"));
  EXPECT_EQ(message.valueForKey("vmr_msgTime"), Json(0));
  EXPECT_EQ(message.valueForKey("vmr_orderIndex"), Json(""));
  EXPECT_EQ(message.valueForKey("vmr_msgTitle"), Json(""));
  VmrPullMsgTimeModel pull;
  for (const auto& name : pull.declaredProperties()) EXPECT_EQ(pull.valueForKey(name), Json("")) << name;
}

TEST(VmrRecordTest, SetByNameConvertsScalarsIntoTextsAndRefusesTheRest) {
  struct Case {
    Json value;
    bool stored;
    std::string text;
  } cases[] = {
      {Json("abc"), true, "abc"}, {Json(12), true, "12"}, {Json(1.5), true, "1.5"},
      {Json(true), true, "1"},    {Json(nullptr), false, ""}, {Json::array(), false, ""},
  };
  for (const auto& c : cases) {
    VmrPluginListItem item;
    EXPECT_EQ(item.setValueForKey("url", c.value), c.stored) << c.value.dump();
    EXPECT_EQ(item.url, c.text) << c.value.dump();
  }
  VmrPluginListItem item;
  EXPECT_FALSE(item.setValueForKey("notDeclared", Json("x")));
  EXPECT_FALSE(item.valueForKey("notDeclared").has_value());

  VmrMsgModel message;  // a property declared as a number takes any value unchanged
  EXPECT_TRUE(message.setValueForKey("vmr_msgTime", Json(20260115103000.0)));
  EXPECT_EQ(message.vmr_msgTime, Json(20260115103000.0));
}
