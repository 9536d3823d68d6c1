#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"

#include "hybrid-framework/bridge/KVInterface.h"
#include "hybrid-framework/parser/KVInterface_Parser.h"

using platform::Json;

void VmrPageCommand::addCommand(const std::string& name, Handler handler) {
  if (!handler) return;
  KVInterface::addAction(name, [handler = std::move(handler)](KVInterface& self, const Json& arguments,
                                                              const KVCommandCallback&) {
    auto bridge = VmrWebViewBridge::sharedVmrWebViewBridge();
    handler(VmrPageCall(arguments, bridge->contextForCommand(arguments, self.webView())));
  });
}

void VmrPageCommand::removeCommand(const std::string& name) { KVInterface::removeOperation(name + ":callBack:"); }

bool VmrPageCommand::isPresent(const Json* value) {
  if (!value || value->is_null()) return false;
  if (value->is_string()) return !value->get<std::string>().empty();
  return true;
}

bool VmrPageCommand::isPresent(const Json& object, const std::string& key) {
  if (!object.is_object()) return false;
  auto found = object.find(key);
  return found != object.end() && isPresent(&*found);
}

std::optional<std::string> VmrPageCommand::answerText(const Json& object) {
  return KVInterface_Parser::stringWithObject(object);
}
