/*
 * Turns one JSON object of the reply into a typed message, and offers a table for reading and
 * writing the same four fields by property name. The two paths use different keys: fromDictionary
 * reads "index", the table "messageIndex".
 */
#include "plugin-sdk/panel/breathe/VmrBlueOperationMsgItem.h"

#include "platform/foundation/Value.h"

namespace {

std::string textOf(const platform::Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

const VmrPropertyTable<VmrBlueOperationMsgItem>& VmrBlueOperationMsgItem::propertyTable() {
  using T = VmrBlueOperationMsgItem;
  static const VmrPropertyTable<T> table{
      {"messageIndex",
       VmrPropertyTable<T>::Accessor{
           [](const T& item) { return platform::Json(item.messageIndex); },
           [](T& item, const platform::Json& value) {
             // Returning false leaves the index as it was; null, true or an object ends here, so
             // intValue gets a number or a text.
             if (!value.is_number() && !value.is_string()) return false;
             item.messageIndex = platform::value::intValue(value);
             return true;
           }}},
      {"messageContent", &T::messageContent},
      {"messageId", &T::messageId},
      {"messageUrl", &T::messageUrl},
  };
  return table;
}

VmrBlueOperationMsgItem VmrBlueOperationMsgItem::fromDictionary(const platform::Json& object) {
  VmrBlueOperationMsgItem item;
  if (!object.is_object()) return item;
  // {"index": "3", "id": 7} gives messageIndex 3 but an empty messageId, since textOf does not
  // convert numbers.
  if (auto it = object.find("index"); it != object.end() && (it->is_number() || it->is_string()))
    item.messageIndex = platform::value::intValue(*it);
  item.messageId = textOf(object, "id");
  item.messageUrl = textOf(object, "url");
  item.messageContent = textOf(object, "content");
  return item;
}

std::string VmrBlueOperationMsgItem::description() const {
  return std::to_string(messageIndex) + " , " + messageId + " , " + messageContent + ", " + messageUrl;
}
