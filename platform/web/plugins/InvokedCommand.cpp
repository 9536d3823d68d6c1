/*
 * Turns one entry of the page's command queue into a checked command, and reads its arguments
 * without going out of bounds.
 */
#include "platform/web/plugins/InvokedCommand.h"

namespace platform::web::plugins {

std::optional<InvokedCommand> InvokedCommand::fromJson(const Json& entry) {
  if (!entry.is_array() || entry.size() < 3 || !entry[0].is_string() || !entry[1].is_string() || !entry[2].is_string())
    return std::nullopt;
  InvokedCommand command;
  command.callbackId = entry[0].get<std::string>();
  command.className = entry[1].get<std::string>();
  command.methodName = entry[2].get<std::string>();
  // A missing or non-array fourth element leaves the default empty list: ["INVALID","Echo","echo"]
  // is still a valid command.
  if (entry.size() > 3 && entry[3].is_array()) command.arguments = entry[3];
  return command;
}

Json InvokedCommand::argumentAtIndex(std::size_t index) const {
  return arguments.is_array() && index < arguments.size() ? arguments[index] : Json();
}

}  // namespace platform::web::plugins
