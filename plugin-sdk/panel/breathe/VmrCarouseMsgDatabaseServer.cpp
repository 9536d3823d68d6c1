/*
 * Reads the version out of the stored reply body; a missing body or a version that is no text
 * gives "", not an empty optional.
 */
#include "plugin-sdk/panel/breathe/VmrCarouseMsgDatabaseServer.h"

#include "platform/foundation/UserDefaults.h"

std::optional<std::string> VmrCarouseMsgDatabaseServer::dataVersion() {
  const auto body = platform::UserDefaults::standard()->dictionaryForKey(kBodyKey);
  if (!body || !body->is_object()) return std::string();
  auto it = body->find("dataVersion");
  return it != body->end() && it->is_string() ? it->get<std::string>() : std::string();
}
