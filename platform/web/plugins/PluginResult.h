#pragma once
// A plug-in's answer to a command: a status (1 success, 9 error, and the
// bridge's other codes), a message (a dictionary, an array, a text or
// nothing) and whether the page keeps the callback for later answers.
#include <string>

#include "platform/foundation/Types.h"

namespace platform::web::plugins {

// Numbered as the page's bridge numbers them; 0 and 1 reach the success callback.
enum class CommandStatus {
  NoResult = 0,
  Ok = 1,
  ClassNotFound = 2,
  IllegalAccess = 3,
  Instantiation = 4,
  MalformedUrl = 5,
  IoError = 6,
  InvalidAction = 7,
  JsonError = 8,
  Error = 9,
};

class PluginResult {
 public:
  static PluginResult resultWithStatus(CommandStatus status) { return PluginResult(status, Json()); }
  static PluginResult resultWithStatus(CommandStatus status, const std::string& messageAsString) {
    return PluginResult(status, Json(messageAsString));
  }
  // A dictionary or an array.
  static PluginResult resultWithStatus(CommandStatus status, Json message) {
    return PluginResult(status, std::move(message));
  }

  CommandStatus status() const { return status_; }
  const Json& message() const { return message_; }
  bool keepCallback() const { return keepCallback_; }
  void setKeepCallback(bool keep) { keepCallback_ = keep; }
  // The message as the page's native-callback entry takes it (JSON text).
  std::string argumentsAsJSON() const;

 private:
  PluginResult(CommandStatus status, Json message) : status_(status), message_(std::move(message)) {}
  CommandStatus status_;
  Json message_;
  bool keepCallback_ = false;
};

}  // namespace platform::web::plugins
