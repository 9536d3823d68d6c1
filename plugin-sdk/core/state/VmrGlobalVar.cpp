/*
 * Creates the shared state object, seeds its two message limits from the user defaults, and
 * derives the few properties that are not plain stored values. The log switch is kept by the
 * platform log under kLogComponent, and the layout flags are read from viewInfo_ at each call.
 */
#include "plugin-sdk/core/state/VmrGlobalVar.h"

#include <optional>

#include "hybrid-framework/facades/KVShareModel.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/models/VmrImageCropItem.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"

namespace {

// A stored message limit; nothing when nothing, or an empty text, is stored.
std::optional<platform::Json> storedLimit(const std::string& key) {
  auto stored = platform::UserDefaults::standard()->objectForKey(key);
  if (!stored || !stored->json()) return std::nullopt;
  const platform::Json& value = *stored->json();
  if (value.is_string() && value.get<std::string>().empty()) return std::nullopt;
  return value;
}

}  // namespace

std::shared_ptr<VmrGlobalVar> VmrGlobalVar::sharedVmrGlobalVar() {
  static platform::ProcessInstance<VmrGlobalVar> instance;
  // The constructor is private, so the object is built with new here; std::make_shared could not
  // reach it.
  return instance.get([] { return std::shared_ptr<VmrGlobalVar>(new VmrGlobalVar()); });
}

VmrGlobalVar::VmrGlobalVar() {
  // With no stored limit the member initialisers stand, 600 and 100.
  if (auto limit = storedLimit("VelmoraMsgTimeLimit")) requestTimeLimit_ = platform::value::doubleValue(*limit);
  if (auto count = storedLimit("VelmoraMsgCount")) {
    const std::int64_t value = platform::value::integerValue(*count);
    // A negative count becomes 0; cast directly, -1 would wrap to the largest 64-bit value.
    requestCount_ = value > 0 ? static_cast<std::uint64_t>(value) : 0;
  }
}

bool VmrGlobalVar::isOpenLog() const { return platform::log::enabled(kLogComponent); }

void VmrGlobalVar::setIsOpenLog(bool on) { platform::log::setEnabled(kLogComponent, on); }

bool VmrGlobalVar::isFromTop() const { return viewInfo_ && viewInfo_->isFromTop; }

bool VmrGlobalVar::isFullScreenMask() const { return viewInfo_ && viewInfo_->isFullScreenMask; }
