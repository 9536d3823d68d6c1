/*
 * Holds the arguments and context of one page command and turns them into checked parameters and
 * answers. Readers return pointers into the stored arguments, or nullptr, and the checked ones
 * report the error themselves, so a command only has to return. The answers all go through the
 * shared VmrWebViewBridge with the stored context; what differs is the function named and the
 * sender used.
 */
#include "plugin-sdk/web-container/bridge/VmrPageCall.h"

#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/bridge/VmrPageTrust.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

using platform::Json;

VmrPageCall::VmrPageCall(Json arguments, VmrRequestContext context)
    : arguments_(std::move(arguments)), context_(std::move(context)) {}

// Counting a non-array as 0 makes every element lookup on it end in nullptr, with no further type
// check.
std::size_t VmrPageCall::count() const { return arguments_.is_array() ? arguments_.size() : 0; }

const Json* VmrPageCall::element(std::size_t index) const {
  if (index >= count()) return nullptr;
  // The pointer lives as long as this call object; a completion that keeps a copy of the call must
  // look the value up again in that copy.
  return &arguments_[index];
}

const Json* VmrPageCall::parameter(const std::string& key) const {
  const Json* object = parameters();
  if (!object || !object->is_object()) return nullptr;
  auto found = object->find(key);
  return found == object->end() ? nullptr : &*found;
}

// The comparison is strict: checkLength(2) needs at least three elements, which is what makes
// element 2 exist.
bool VmrPageCall::checkLength(std::size_t moreThan) const {
  if (count() > moreThan) return true;
  reportError(VmrBridgeError::BadArguments);
  return false;
}

// A missing element and one of the wrong kind are treated alike: one error report, then nullptr. A
// caller must not report again.
const Json* VmrPageCall::parametersOfKind(Kind kind) const {
  const Json* value = parameters();
  const bool right = value && ((kind == Kind::Object && value->is_object()) ||
                               (kind == Kind::Array && value->is_array()) ||
                               (kind == Kind::Text && value->is_string()));
  if (right) return value;
  reportError(VmrBridgeError::BadArguments);
  return nullptr;
}

const Json* VmrPageCall::objectParameters() const { return parametersOfKind(Kind::Object); }
const Json* VmrPageCall::arrayParameters() const { return parametersOfKind(Kind::Array); }
const Json* VmrPageCall::textParameters() const { return parametersOfKind(Kind::Text); }

void VmrPageCall::succeed(const std::string& answer) const {
  VmrWebViewBridge::sharedVmrWebViewBridge()->sendResponseToHTMLWithResult(answer, context_.successFunction, context_);
}

void VmrPageCall::fail(const std::string& answer) const {
  VmrWebViewBridge::sharedVmrWebViewBridge()->sendResponseToHTMLWithResult(answer, context_.failureFunction, context_);
}

// answerText yields no text when the object cannot be written, and that empty result is passed on
// as it is.
void VmrPageCall::succeedWithObject(const Json& object) const {
  VmrWebViewBridge::sharedVmrWebViewBridge()->sendResponseToHTMLWithResult(VmrPageCommand::answerText(object),
                                                                          context_.successFunction, context_);
}

void VmrPageCall::failWithObject(const Json& object) const {
  VmrWebViewBridge::sharedVmrWebViewBridge()->sendResponseToHTMLWithResult(VmrPageCommand::answerText(object),
                                                                          context_.failureFunction, context_);
}

void VmrPageCall::succeedMessage(const Json& object) const {
  VmrWebViewBridge::sharedVmrWebViewBridge()->sendMessageResponseToHTMLWithResult(VmrPageCommand::answerText(object),
                                                                                 context_.successFunction, context_);
}

void VmrPageCall::failMessage(const Json& object) const {
  VmrWebViewBridge::sharedVmrWebViewBridge()->sendMessageResponseToHTMLWithResult(VmrPageCommand::answerText(object),
                                                                                 context_.failureFunction, context_);
}

void VmrPageCall::reportError(VmrBridgeError code) const {
  VmrWebViewBridge::sharedVmrWebViewBridge()->handleVmrWebErrorMessage(code, context_);
}

bool VmrPageCall::isTrustedPage() const { return VmrPageTrust::isTrustedCall(context_); }

// The context does not keep the page alive, so a late answer may find it gone; that gives nullptr,
// as does a delegate of another class.
std::shared_ptr<VmrWebViewController> VmrPageCall::pageController() const {
  auto page = context_.page.lock();
  return page ? std::dynamic_pointer_cast<VmrWebViewController>(page->delegate()) : nullptr;
}
