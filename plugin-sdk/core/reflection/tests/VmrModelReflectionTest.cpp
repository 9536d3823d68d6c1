#include <gtest/gtest.h>

#include "plugin-sdk/core/models/VmrMsgModel.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/models/VmrVoiceMapperListItem.h"
#include "plugin-sdk/core/reflection/VmrModelReflection.h"
#include "plugin-sdk/core/reflection/VmrReflection.h"
#include "testing/support/PlatformTest.h"

namespace {

using Names = std::vector<std::string>;
using platform::Json;

class VmrModelReflectionTest : public platform::testing::PlatformTest {};

Names split(const std::string& list) {
  Names names;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(", ", start);
    if (end == std::string::npos) end = list.size();
    names.push_back(list.substr(start, end - start));
    start = end + 2;
  }
  return names;
}

TEST_F(VmrModelReflectionTest, TheSevenListsInDeclarationOrder) {
  auto reflection = VmrModelReflection::share();
  struct Case {
    const char* name;
    const Names& actual;
    const char* expected;
  } cases[] = {
      {"app", reflection->appRefKeysArray(),
       "bgImgs, appId, appName, description, displayIndex, imgId, iosIsShow, iosPkg, iosUrl, picSrc, updateTime, "
       "bgColor, appSize, orderIndex"},
      {"plugin", reflection->pluginRefKeysArray(),
       "pluginUid, bgImgs, iconColor, iconImg, iconType, iconTimeSpan, iconStartTime, iconEndTime, iconVersion, "
       "shape, title, detail, titleColor, detailColor, category, updatedDate, h5BaseUrl, h5Cacheable, url, colSpan, "
       "hasMessage, needLogin, alias, parentPluginUid, url4BadNetWork, lastDownloadHtmlCacheVersionFileTime, type, "
       "orderIndex, isOperationMagnet, messageUrl, displayScenarios, isHide, isNewPlugin, pluginVersion"},
      {"msg", reflection->msgRefKeysArray(),
       "vmr_actionType, vmr_actionValue, vmr_msgContent, vmr_appId, vmr_pullMessageId, vmr_businessType, "
       "vmr_msgType, vmr_imgUrl, vmr_tag, vmr_msgTitle, vmr_isReaded, vmr_msgTime, vmr_isDisplayed, vmr_exParams, "
       "vmr_userType, vmr_userId, vmr_businessTypeTxt, vmr_orderIndex, vmr_isProtected"},
      {"voice", reflection->voiceMapperRefKeysArray(), "key, ownerPluginId, type, url, orderIndex"},
      {"msgTime", reflection->msgTimeRefKeysArray(),
       "vmr_pullMsgTime, vmr_userType, vmr_userId, vmr_vorbId, vmr_orderIndex"},
      {"imageCrop", reflection->imageCropRefKeysArray(),
       "action, utype, stype, ptype, surl, surldata, width, height, max, min, quality, exparam, loadingText"},
      {"banner", reflection->bannerRefKeysArray(),
       "bannerName, linkUrl, imgUrl, imgType, startTime, endTime, loginType, effectiveScene"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, split(c.expected)) << c.name;
  EXPECT_EQ(VmrReflection::sharedVmrReflection()->classPropertiesArray<VmrItem>(), Names{});
}

// A record of none of the seven classes.
class OtherItem : public VmrItem {};

TEST_F(VmrModelReflectionTest, ValuesByTheModelsList) {
  auto reflection = VmrModelReflection::share();
  VmrPluginListItem plugin;
  plugin.pluginUid = "p1";
  plugin.url = "http://p/1";
  auto values = reflection->allPropertiesAndVaulesWithModel(plugin);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->size(), 34u);
  EXPECT_EQ((*values)["pluginUid"], "p1");
  EXPECT_EQ((*values)["url"], "http://p/1");

  VmrMsgModel message;
  EXPECT_EQ((*reflection->allPropertiesAndVaulesWithModel(message))["vmr_msgTime"], Json(0));
  EXPECT_FALSE(reflection->allPropertiesAndVaulesWithModel(OtherItem()));
  EXPECT_EQ(VmrReflection::sharedVmrReflection()->objPropertiesAndValues(OtherItem()), Json::object());
  VmrVoiceMapperListItem voice;
  voice.key = "k";
  EXPECT_EQ(VmrReflection::sharedVmrReflection()->objPropertiesAndValues(voice)["key"], "k");
}

}  // namespace
