#include <gtest/gtest.h>

#include "plugin-sdk/core/models/VmrAppListItem.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"

namespace {

using platform::Json;

TEST(VmrPluginListItemTest, DefaultsOfANewRecord) {
  VmrPluginListItem item;
  EXPECT_EQ(item.colSpan, "1");
  EXPECT_EQ(item.bgImgs, std::vector<std::string>{""});
  EXPECT_EQ(item.pluginUid, "");
  EXPECT_EQ(*item.valueForKey("bgImgs"), Json::array({""}));
}

TEST(VmrPluginListItemTest, JsonValuesAreTakenByTheTypingRule) {
  struct Case {
    const char* key;
    Json value;
    Json expected;  // the field as valueForKey reads it
  } cases[] = {
      {"colSpan", "", "1"},
      {"colSpan", 0, "1"},
      {"colSpan", 2, "2"},
      {"colSpan", "2", "2"},
      {"colSpan", -3, "1"},
      {"bgImgs", Json::array(), Json::array({""})},
      {"bgImgs", Json::array({"http://a/1.png", "http://a/2.png"}), Json::array({"http://a/1.png", "http://a/2.png"})},
      {"bgImgs", Json::array({1}), Json::array({""})},
      {"hasMessage", nullptr, ""},
      {"title", Json::object({{"a", "b"}}), ""},
      {"title", Json::array({"a"}), ""},
      {"isHide", false, ""},
      {"isHide", true, "1"},
      {"iconTimeSpan", 1.5, "1.5"},
      {"iconTimeSpan", 0.5, ""},
      {"iconTimeSpan", 12.0, "12"},
      {"shape", "circular", "circular"},
  };
  for (const auto& c : cases) {
    auto item = VmrPluginListItem::getInstanceFromJSONDataDicionary({{c.key, c.value}});
    EXPECT_EQ(*item->valueForKey(c.key), c.expected) << c.key << " = " << c.value.dump();
  }
}

TEST(VmrPluginListItemTest, UnknownKeysAndNonObjectsLeaveTheDefaults) {
  auto item = VmrPluginListItem::getInstanceFromJSONDataDicionary(
      {{"pluginSet", Json::array({{{"pluginUid", "child"}}})}, {"title", "t"}});
  EXPECT_EQ(item->pluginUid, "");
  EXPECT_EQ(item->title, "t");
  EXPECT_FALSE(item->valueForKey("pluginSet"));
  auto fromArray = VmrPluginListItem::getInstanceFromJSONDataDicionary(Json::array({"x"}));
  EXPECT_EQ(fromArray->colSpan, "1");
  EXPECT_EQ(fromArray->firstBgImg(), "");
}

TEST(VmrAppListItemTest, TextsAndPicturesOnly) {
  auto app = VmrAppListItem::getInstanceFromJSONDictionary(
      {{"appId", "A1"},
       {"appSize", 32},
       {"description", ""},
       {"bgImgs", Json::array({{{"imgId", "1"}, {"imgUrl", "http://i/1"}, {"updateTime", "t1"}},
                               {{"imgId", 2}, {"imgUrl", "http://i/2"}}})}});
  EXPECT_EQ(app->appId, "A1");
  EXPECT_EQ(app->appSize, "");
  EXPECT_EQ(app->description, "");
  ASSERT_EQ(app->bgImgs.size(), 2u);
  EXPECT_EQ(app->bgImgs[0], (VmrAppBgImgItem{"1", "http://i/1", "t1"}));
  EXPECT_EQ(app->bgImgs[1], (VmrAppBgImgItem{"2", "http://i/2", ""}));
  EXPECT_TRUE(VmrAppListItem::getInstanceFromJSONDictionary({{"bgImgs", Json::array()}})->bgImgs.empty());
}

}  // namespace
