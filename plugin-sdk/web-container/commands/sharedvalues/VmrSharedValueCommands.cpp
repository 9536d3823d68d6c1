/*
 * Carries out the two page calls that write and read shared values. Each handler first checks the
 * array and its parameters, and returns without touching the store when they do not fit. It then
 * passes the keys one by one to a single store object, clears its error text after each, and
 * answers once for the whole call.
 */
#include "plugin-sdk/web-container/commands/sharedvalues/VmrSharedValueCommands.h"

#include "platform/foundation/Types.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/commands/sharedvalues/VmrWebPluginSharedSaveArea.h"

using platform::Json;

namespace {


void setShareData(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* values = call.objectParameters();
  if (!values) return;
  if (values->empty()) return call.reportError(VmrBridgeError::BadArguments);
  Json failures = Json::object();
  auto store = VmrWebPluginSharedSaveArea::create();
  for (const auto& [key, value] : values->items()) {
    // An entry such as "planA_" fails without an error text and is not listed, so it alone still
    // yields "Success".
    if (!store->storeValue(value, key) && !store->currentErrorMsg().empty()) failures[key] = store->currentErrorMsg();
    // A text left here would make the next storeValue return false even after a good write.
    store->setCurrentErrorMsg("");
  }
  if (failures.empty()) return call.succeed("Success");
  call.fail("Fail---" + VmrPageCommand::answerText(failures).value_or("{}"));
}

void getShareData(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* keys = call.arrayParameters();
  if (!keys) return;
  if (keys->empty()) return call.reportError(VmrBridgeError::BadArguments);
  Json found = Json::object();
  auto store = VmrWebPluginSharedSaveArea::create();
  for (const Json& key : *keys) {
    if (!key.is_string()) continue;
    if (auto value = store->readValueForKey(key.get<std::string>())) found[key.get<std::string>()] = *value;
    store->setCurrentErrorMsg("");
  }
  if (found.empty()) return call.fail("{}");
  call.succeedWithObject(found);
}

}  // namespace

void VmrSharedValueCommands::addCommands() {
  VmrPageCommand::addCommand("setShareData", setShareData);
  VmrPageCommand::addCommand("getShareData", getShareData);
}
