#include "plugin-sdk/core/models/VmrBannerItem.h"

#include "platform/foundation/Log.h"

namespace {

constexpr const char* kLogComponent = "velmora";

}  // namespace

const VmrPropertyTable<VmrBannerItem>& VmrBannerItem::propertyTable() {
  using T = VmrBannerItem;
  static const VmrPropertyTable<T> table{
      {"bannerName", &T::bannerName},
      {"linkUrl", &T::linkUrl},
      {"imgUrl", &T::imgUrl},
      {"imgType", &T::imgType},
      {"startTime", &T::startTime},
      {"endTime", &T::endTime},
      {"loginType", &T::loginType},
      {"effectiveScene", &T::effectiveScene},
  };
  return table;
}

std::shared_ptr<VmrBannerItem> VmrBannerItem::getInstanceFromJSONDictionary(const platform::Json& dictionary) {
  if (!dictionary.is_object()) return nullptr;
  auto item = std::make_shared<VmrBannerItem>();
  for (const auto& name : getAllProperties()) {
    auto it = dictionary.find(name);
    const bool filled = it != dictionary.end() && it->is_string() && !it->get<std::string>().empty();
    item->setValueForKey(name, filled ? *it : platform::Json(""));
    APP_LOG(kLogComponent, "添加" + name + "字段" + (filled ? "" : " (空)"));
  }
  return item->checkProperty() ? item : nullptr;
}

bool VmrBannerItem::checkProperty() const {
  const bool filled = !imgUrl.empty() && !imgType.empty() && !effectiveScene.empty() && !startTime.empty() &&
                      !endTime.empty() && !loginType.empty();
  if (!filled) APP_LOG(kLogComponent, "BannerItem数据异常，有必填字段为空");
  return filled;
}
