#include "hybrid-framework/facades/KVInterface_Toast.h"

#include "platform/foundation/Value.h"
#include "platform/ui/Toast.h"

namespace {
void show(const std::string& message, double duration, const std::string& title,
          std::optional<platform::ui::Toast::Position> position) {
  if (message.empty() && title.empty()) return;
  // A duration that is not a positive number gets the toast's usual one.
  if (!(duration > 0)) duration = platform::ui::Toast::kDefaultDuration;
  platform::ui::Toast::show(message, duration, title, position.value_or(platform::ui::Toast::kDefaultPosition));
}

std::string textAt(const platform::Json& array, size_t index) {
  if (!array.is_array() || index >= array.size() || !array[index].is_string()) return "";
  return array[index].get<std::string>();
}
}  // namespace

void KVInterface_Toast::showToast(const platform::Json& arguments, const Callback&) {
  double duration = arguments.is_array() && arguments.size() > 1 ? platform::value::doubleValue(arguments[1]) : 0;
  show(textAt(arguments, 0), duration, textAt(arguments, 2), platform::ui::Toast::Position::Center);
}

void KVInterface_Toast::showToast(const std::string& message, float duration, const std::string& title) {
  show(message, duration, title, std::nullopt);
}
