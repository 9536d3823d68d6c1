#include "hybrid-framework/guards/KVFoundationSecurity.h"

#include <atomic>
#include <stdexcept>
#include <utility>

#include "hybrid-framework/guards/KVInterface_MethodSwap.h"
#include "platform/foundation/ProcessServices.h"

using platform::Json;

namespace {
std::atomic<bool>& swapped() {
  static std::atomic<bool>* flag = [] {
    auto* f = new std::atomic<bool>(false);
    platform::ProcessServices::add([f] { f->store(false); });
    return f;
  }();
  return *flag;
}

[[noreturn]] void raiseRange(const char* operation, std::size_t index, std::size_t count) {
  throw std::out_of_range(std::string(operation) + ": index " + std::to_string(index) + " beyond bounds [0 .. " +
                          std::to_string(count == 0 ? 0 : count - 1) + "]");
}
[[noreturn]] void raiseArgument(const std::string& message) { throw std::invalid_argument(message); }
}  // namespace

void KVFoundationSecurity::swapMethod() { swapped().store(true); }
bool KVFoundationSecurity::isSwapped() { return swapped().load(); }

std::optional<Json> KVFoundationSecurity::objectAtIndex(const Json& array, std::size_t index) {
  const bool guarded = isSwapped();
  if (!array.is_array()) {
    if (guarded) return std::nullopt;
    raiseArgument("objectAtIndex: not an array");
  }
  if (index < array.size()) return array[index];
  if (guarded) return std::nullopt;
  raiseRange("objectAtIndex", index, array.size());
}

void KVFoundationSecurity::exchangeObjectAtIndex(Json& array, std::size_t index, std::size_t otherIndex) {
  const bool guarded = isSwapped();
  if (!array.is_array()) {
    if (guarded) return;
    raiseArgument("exchangeObjectAtIndex: not an array");
  }
  const std::size_t count = array.size();
  if (index < count && otherIndex < count) {
    if (index != otherIndex) std::swap(array[index], array[otherIndex]);
    return;
  }
  if (guarded) return;
  raiseRange("exchangeObjectAtIndex", index < count ? otherIndex : index, count);
}

void KVFoundationSecurity::addObject(Json& array, const std::optional<Json>& object) {
  const bool guarded = isSwapped();
  if (!array.is_array()) {
    if (guarded) return;
    raiseArgument("addObject: not an array");
  }
  if (object) {
    array.push_back(*object);
    return;
  }
  if (guarded) return;
  raiseArgument("addObject: object cannot be nil");
}

void KVFoundationSecurity::setObject(Json& dictionary, const std::optional<Json>& object,
                                     const std::optional<std::string>& key) {
  const bool guarded = isSwapped();
  if (!dictionary.is_object()) {
    if (guarded) return;
    raiseArgument("setObject: not a dictionary");
  }
  if (object && key) {
    dictionary[*key] = *object;
    return;
  }
  if (guarded) return;
  raiseArgument(object ? "setObject: key cannot be nil" : "setObject: object cannot be nil");
}

void KVInterface_MethodSwap::swapMethod() { KVFoundationSecurity::swapMethod(); }
