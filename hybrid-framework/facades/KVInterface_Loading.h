#pragma once
// The progress indicator on the application's key window.
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class KVInterface_Loading {
 public:
  using Callback = std::function<void(const std::optional<std::string>& result, int status)>;
  // Kind 0 busy, 1 success, 2 error, 3 progress ring at `progress` (0 to 1);
  // any other kind is the busy indicator. The text is shown when given.
  static void showLoading(int kind, const std::string& info, float progress);
  // [kind, text, progress]; then the callback with no result and status 0.
  static void showLoading(const platform::Json& arguments, const Callback& callBack);
  static void hideLoading();
  static void hideLoading(const platform::Json& ignored, const Callback& callBack);
};
