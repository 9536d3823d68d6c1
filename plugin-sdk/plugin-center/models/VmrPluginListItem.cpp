#include "plugin-sdk/plugin-center/models/VmrPluginListItem.h"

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
