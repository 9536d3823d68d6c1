#pragma once
// Short messages on the application's key window.
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class KVInterface_Toast {
 public:
  using Callback = std::function<void(const std::optional<std::string>& result, int status)>;
  // [message, duration in seconds, title]; empty texts count as none; shown in
  // the centre. The callback is not called.
  static void showToast(const platform::Json& arguments, const Callback& callBack);
  static void showToast(const std::string& message, float duration, const std::string& title);
};
