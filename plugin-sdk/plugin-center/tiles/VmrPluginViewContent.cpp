// The tile's live content, taps, analytics and shake.
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Animation.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuView.h"

using platform::Json;
using platform::text::equalsIgnoreCase;

namespace {

// A content entry's text field, when it is a text.
std::optional<std::string> textField(const Json& bizData, const char* key) {
  const Json* value = platform::value::find(bizData, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

bool isValidEntry(const Json& entry) {
  const Json* code = platform::value::find(entry, "resultCode");
  return entry.is_object() && code && code->is_string() && equalsIgnoreCase(code->get<std::string>(), "0");
}

}  // namespace

std::string VmrPluginView::uiKey(const char* word) const {
  return pluginListItem_->pluginUid + "-" + word + "-" + std::to_string(viewType_);
}

std::string VmrPluginView::position() const { return std::to_string(tag() - 10000); }

void VmrPluginView::renewPluginContent() {
  if (pluginListItem_->hasMessage.empty() || equalsIgnoreCase(pluginListItem_->hasMessage, "N")) return;
  const Json& contents = VmrGlobalVar::sharedVmrGlobalVar()->pluginBizDataDic();
  if (!contents.is_object() || contents.empty()) {
    resumePluginContentToDefault();
    return;
  }
  const std::string& id = pluginListItem_->pluginUid;
  if (VmrPluginListManager::isParentPluginWithParentPluginUid(id)) {
    long sum = 0;
    for (const auto& [key, entry] : contents.items()) {
      (void)key;
      if (!isValidEntry(entry)) continue;
      auto child = VmrPluginListManager::getPluginListItemPluginId(platform::value::getString(entry, "pluginUid"));
      if (!child || child->parentPluginUid.empty() || !equalsIgnoreCase(child->parentPluginUid, id)) continue;
      if (auto count = textField(platform::value::getObject(entry, "bizData"), "disMsgCount"))
        sum += platform::value::intValue(*count);
    }
    renewContent("", "", std::to_string(sum));
    return;
  }
  for (const auto& [key, entry] : contents.items()) {
    (void)key;
    if (!isValidEntry(entry) || !equalsIgnoreCase(platform::value::getString(entry, "pluginUid"), id)) continue;
    const Json bizData = platform::value::getObject(entry, "bizData");
    renewContent(textField(bizData, "disTitle").value_or(""), textField(bizData, "disSubTitle").value_or(""),
                 textField(bizData, "disMsgCount").value_or(""));
    return;
  }
  resumePluginContentToDefault();
}

void VmrPluginView::renewContent(const std::string& title, const std::string& subTitle, const std::string& msgCount) {
  Json& shown = VmrGlobalVar::sharedVmrGlobalVar()->pluginBizDataDicAtUI();
  if (!shown.is_object()) shown = Json::object();
  auto differs = [&](const std::string& key, const std::string& value) {
    return !value.empty() && !equalsIgnoreCase(platform::value::getString(shown, key), value);
  };
  const std::string titleKey = uiKey("PluginViewUITitle");
  if (differs(titleKey, title)) {
    shown[titleKey] = title;
    changeTitleStr(title);
    animationPluginView();
  }
  const std::string subTitleKey = uiKey("PluginViewUISubTitle");
  if (differs(subTitleKey, subTitle)) {
    shown[subTitleKey] = subTitle;
    changeDetailStr(subTitle);
  }
  const std::string countKey = uiKey("PluginViewUIMsgCount");
  if (differs(countKey, msgCount)) {
    shown[countKey] = msgCount;
    redPoint_->setNumStr(msgCount);
    VmrTalkingData::trackEventPluginIdPosId("通知", "红点提醒", pluginListItem_->pluginUid, position());
  }
}

void VmrPluginView::animationPluginView() {
  layer().setSpeed(1.0);
  auto self = std::static_pointer_cast<VmrPluginView>(shared_from_this());
  platform::ui::ViewAnimation::animateWithDuration(1.5, 0, platform::ui::view_animation::kAllowUserInteraction, [self] {
    platform::ui::ViewAnimation::setAnimationTransition(platform::ui::AnimationTransition::FlipFromLeft, self, true);
  });
}

void VmrPluginView::resumePluginContentToDefault() {
  titleLab_->setText(cutText(pluginListItem_->title, *titleLab_, isCircularSingle()));
  detailLabel_->setText(cutText(pluginListItem_->detail, *detailLabel_, isCircularSingle()));
  redPoint_->setNumStr("0");
  Json& shown = VmrGlobalVar::sharedVmrGlobalVar()->pluginBizDataDicAtUI();
  if (!shown.is_object()) return;
  for (const char* word : {"PluginViewUITitle", "PluginViewUISubTitle", "PluginViewUIMsgCount"}) shown.erase(uiKey(word));
}

// ---- taps

void VmrPluginView::clickPluginView() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  VMR_LOG("环境：" + VmrEnvTools::sharedVmrEnvTools()->envDesc() + " 版本：" + state->velMoraSdkVersion() + " 发布日期：" +
          state->velMoraSdkReleaseDate());
  if (pluginListItem_->iconType == "0") {
    if (pluginLogoIcon_) pluginLogoIcon_->setImage(nullptr);
    VmrUserDefaultsConfig::setStrData("YES", kIconClickedKey + pluginListItem_->pluginUid);
  }
  if (isOpenOrHideSecondLevelMenu()) {
    clickPluginViewTalkingData("归集插件点击", *pluginListItem_);
    return;
  }
  clickPluginViewTalkingData("插件点击", *pluginListItem_);
  openPlugin(pluginListItem_);
  platform::NotificationCenter::defaultCenter().post(kStopGuideNotification);
}

void VmrPluginView::openPlugin(const std::shared_ptr<VmrPluginListItem>& item) {
  VmrGlobalVar::sharedVmrGlobalVar()->setPluginOpenType(item->type);
  VmrOpenPluginViewTool::sharedVmrOpenPluginViewTool()->openWebViewWithPluginModel(item, true);
}

bool VmrPluginView::isOpenOrHideSecondLevelMenu() {
  const bool parent = VmrPluginListManager::isParentPluginWithParentPluginUid(pluginListItem_->pluginUid);
  auto self = std::static_pointer_cast<VmrPluginView>(shared_from_this());
  if (auto menu = VmrGlobalVar::sharedVmrGlobalVar()->menuView(); menu && menu->alpha() >= 1) {
    const bool own = menu->pluginView() == self;
    VmrSubMenuView::menuViewExitAndDestory(!parent || own);
    if (own) return true;
  }
  if (!parent) return false;
  VmrSubMenuView::menuView();
  VmrSubMenuView::setPluginView(self, self);
  VmrSubMenuView::menuViewEnter(true);
  return true;
}

void VmrPluginView::menuView(VmrSubMenuView& menu, const std::string& pluginId) {
  (void)menu;
  auto item = VmrPluginListManager::getPluginListItemPluginId(pluginId);
  if (!item) return;
  clickPluginViewTalkingData("二级插件点击", *item);
  openPlugin(item);
}

void VmrPluginView::clickPluginViewTalkingData(const std::string& label, const VmrPluginListItem& item) {
  const std::string event = viewType_ == 0 ? "主页面" : "插件中心";
  if (label == "插件点击")
    VmrTalkingData::trackEventModelPluginIdPosId(event, label, viewType_ == 1 ? "square" : "line", item.pluginUid,
                                                 position());
  else
    VmrTalkingData::trackEventPluginIdPosId(event, label, item.pluginUid, position());
  if (!redPoint_->numStr().empty())
    VmrTalkingData::trackEventStatusPluginIdPosId("主页面", label, "notice", item.pluginUid, position());
}

void VmrPluginView::newPluginShakeAnimation() {
  auto info = VmrGlobalVar::sharedVmrGlobalVar()->viewInfo();
  if (info && info->isFromTop) return;
  auto list = std::dynamic_pointer_cast<VmrPluginListView>(VmrPanelSeam::shared()->pluginListView());
  if (isRepeatView_ && list && list->coverStyle() != 0) return;
  VmrPanelSeam::shared()->doGuideAnimationWithPluginView(std::static_pointer_cast<VmrPluginView>(shared_from_this()));
}
