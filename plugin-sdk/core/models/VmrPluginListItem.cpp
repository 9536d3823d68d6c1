#include "plugin-sdk/core/models/VmrPluginListItem.h"

#include <cmath>
#include <optional>

namespace {

// Whether a field takes a value of a catalogue object: a non-empty text or
// array as it is, true (as 1), a number whose integer part is at least 1.
bool takes(const platform::Json& value) {
  if (value.is_string()) return !value.get_ref<const std::string&>().empty();
  if (value.is_array()) return !value.empty();
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() >= 1;
  if (value.is_number_integer()) return value.get<std::int64_t>() >= 1;
  if (value.is_number_float()) return std::trunc(value.get<double>()) >= 1;
  return false;
}

}  // namespace

const VmrPropertyTable<VmrPluginListItem>& VmrPluginListItem::propertyTable() {
  using T = VmrPluginListItem;
  static const VmrPropertyTable<T> table{
      {"pluginUid", &T::pluginUid},
      {"bgImgs", &T::bgImgs},
      {"iconColor", &T::iconColor},
      {"iconImg", &T::iconImg},
      {"iconType", &T::iconType},
      {"iconTimeSpan", &T::iconTimeSpan},
      {"iconStartTime", &T::iconStartTime},
      {"iconEndTime", &T::iconEndTime},
      {"iconVersion", &T::iconVersion},
      {"shape", &T::shape},
      {"title", &T::title},
      {"detail", &T::detail},
      {"titleColor", &T::titleColor},
      {"detailColor", &T::detailColor},
      {"category", &T::category},
      {"updatedDate", &T::updatedDate},
      {"h5BaseUrl", &T::h5BaseUrl},
      {"h5Cacheable", &T::h5Cacheable},
      {"url", &T::url},
      {"colSpan", &T::colSpan},
      {"hasMessage", &T::hasMessage},
      {"needLogin", &T::needLogin},
      {"alias", &T::alias},
      {"parentPluginUid", &T::parentPluginUid},
      {"url4BadNetWork", &T::url4BadNetWork},
      {"lastDownloadHtmlCacheVersionFileTime", &T::lastDownloadHtmlCacheVersionFileTime},
      {"type", &T::type},
      {"orderIndex", &T::orderIndex},
      {"isOperationMagnet", &T::isOperationMagnet},
      {"messageUrl", &T::messageUrl},
      {"displayScenarios", &T::displayScenarios},
      {"isHide", &T::isHide},
      {"isNewPlugin", &T::isNewPlugin},
      {"pluginVersion", &T::pluginVersion},
  };
  return table;
}

std::shared_ptr<VmrPluginListItem> VmrPluginListItem::getInstanceFromJSONDataDicionary(const platform::Json& object) {
  auto item = std::make_shared<VmrPluginListItem>();
  if (!object.is_object()) return item;
  // The object's members in their order, each to its declared field (the
  // fields are independent, so the order is the declared one's result).
  const auto& table = propertyTable();
  static const platform::Json kTrue = 1;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const auto index = table.indexOf(it.key());
    if (!index || !takes(*it)) continue;
    table.setAt(*item, *index, it->is_boolean() ? kTrue : *it);
  }
  return item;
}

const std::string& VmrPluginListItem::firstBgImg() const {
  static const std::string none;
  return bgImgs.empty() ? none : bgImgs.front();
}
