/*
 * Wraps each page command as a KVInterface action. On a call, the wrapper builds the request
 * context and a VmrPageCall, lets VmrCommandTrust decide, and only then runs the handler, which
 * answers through the call.
 */
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"

#include "hybrid-framework/bridge/KVInterface.h"
#include "hybrid-framework/parser/KVInterface_Parser.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "plugin-sdk/web-container/commands/VmrCommandTrust.h"

using platform::Json;

void VmrPageCommand::addCommand(const std::string& name, Handler handler) {
  // An empty handler is not registered, since calling it later would throw.
  if (!handler) return;
  // The name is copied into the action because the check needs it at each call, long after this
  // method has returned.
  KVInterface::addAction(name, [name, handler = std::move(handler)](KVInterface& self, const Json& arguments,
                                                              const KVCommandCallback&) {
    auto bridge = VmrWebViewBridge::sharedVmrWebViewBridge();
    VmrPageCall call(arguments, bridge->contextForCommand(arguments, self.webView(), self.callingDocumentURL()));
    // The one trust decision, before the command reads anything.
    if (VmrCommandTrust::needsTrustedPage(name) && !call.isTrustedPage()) return VmrCommandTrust::refuse(name, call);
    handler(call);
  });
}

// Removal needs the full operation name, while addAction takes the bare one.
void VmrPageCommand::removeCommand(const std::string& name) { KVInterface::removeOperation(name + ":callBack:"); }

bool VmrPageCommand::isPresent(const Json* value) {
  if (!value || value->is_null()) return false;
  // So "" counts as absent, but 0, false and {} as present.
  if (value->is_string()) return !value->get<std::string>().empty();
  return true;
}

bool VmrPageCommand::isPresent(const Json& object, const std::string& key) {
  if (!object.is_object()) return false;
  auto found = object.find(key);
  return found != object.end() && isPresent(&*found);
}

bool VmrPageCommand::isWebAddress(const std::string& address) {
  auto url = platform::Url::parse(platform::text::trim(address));
  if (!url || url->host().empty()) return false;
  return platform::text::equalsIgnoreCase(url->scheme(), "http") ||
         platform::text::equalsIgnoreCase(url->scheme(), "https");
}

std::optional<std::string> VmrPageCommand::answerText(const Json& object) {
  return KVInterface_Parser::stringWithObject(object);
}
