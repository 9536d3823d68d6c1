#include "push/messages/PushMessage.h"

#include "platform/foundation/Value.h"

using platform::Json;

namespace {
std::optional<std::string> textEntry(const Json& dictionary, const char* key) {
  const Json* value = platform::value::find(dictionary, key);
  if (!value || !(value->is_string() || value->is_number())) return std::nullopt;
  return platform::value::stringValue(*value);
}

std::optional<Json> dictionaryEntry(const Json& dictionary, const char* key) {
  const Json* value = platform::value::find(dictionary, key);
  if (!value || !value->is_object()) return std::nullopt;
  return *value;
}
}  // namespace

std::shared_ptr<PushMessage> PushMessage::initWithDictionary(const Json& dictionary) {
  if (!dictionary.is_object()) return nullptr;
  auto message = std::make_shared<PushMessage>();
  message->title = textEntry(dictionary, "title");
  message->content = textEntry(dictionary, "content");
  message->action = dictionaryEntry(dictionary, "action");
  message->ex = dictionaryEntry(dictionary, "ex");
  return message;
}
