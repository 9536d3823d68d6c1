#pragma once
// One pushed message, as the host's delegates receive it: a message fetched
// from the push server, a remote notification without an id, or a local
// notification of the push client all become one.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

struct PushMessage {
  std::optional<std::string> msgId;  // the server's id (set by the fetch, never read from a dictionary)
  std::optional<std::string> title;
  std::optional<std::string> content;
  std::optional<platform::Json> action;  // {"tp": type, "val": value}
  std::optional<platform::Json> ex;      // the sender's extension entries
  bool remote = false;

  // "title", "content" (texts, or numbers by their text), "action" and "ex"
  // (dictionaries) of a dictionary; a missing entry, null or a value of
  // another kind leaves the field unset. Nothing for anything but a dictionary.
  static std::shared_ptr<PushMessage> initWithDictionary(const platform::Json& dictionary);
};
