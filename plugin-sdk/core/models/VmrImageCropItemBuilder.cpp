#include "plugin-sdk/core/models/VmrImageCropItemBuilder.h"

#include "platform/foundation/Value.h"

using platform::Json;

namespace {

bool isNumeric(const std::string& key) { return key == "width" || key == "height" || key == "quality"; }

}  // namespace

std::shared_ptr<VmrImageCropItem> VmrImageCropItemBuilder::getInstanceFromJSONDictionary(const Json& object) {
  auto item = std::make_shared<VmrImageCropItem>();
  if (!object.is_object()) return item;
  for (const auto& key : VmrImageCropItem::getAllProperties()) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) continue;
    if (isNumeric(key) && (found->is_array() || found->is_object() || found->is_boolean())) return nullptr;
    if (found->is_string()) {
      if (!found->get<std::string>().empty()) item->setValueForKey(key, *found);
    } else {
      item->setValueForKey(key, Json(platform::value::stringValue(*found)));
    }
  }
  return item;
}

bool VmrImageCropItemBuilder::isAcceptable(const VmrImageCropItem& item) {
  const int quality = platform::value::intValue(item.quality);
  return quality >= 0 && quality <= 100 && platform::value::intValue(item.width) > 0 &&
         platform::value::intValue(item.height) > 0;
}
