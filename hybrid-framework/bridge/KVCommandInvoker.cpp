#include "hybrid-framework/bridge/KVCommandInvoker.h"

#include <cassert>

#include "hybrid-framework/bridge/KVCommandConfig.h"
#include "hybrid-framework/bridge/KVInterface.h"
#include "hybrid-framework/parser/KVJsonParser.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"

KVCommandInvoker& KVCommandInvoker::sharedInstance() {
  static KVCommandInvoker* invoker = [] {
    auto* made = new KVCommandInvoker();
    platform::ProcessServices::add([made] { made->commandQueue_.clear(); });
    return made;
  }();
  return *invoker;
}

void KVCommandInvoker::excute(const std::string& json, const std::weak_ptr<KVHybridWebView>& webView,
                              const ResultCallback& callBack, const std::string& callingDocumentURL) {
  // An oversized message is refused by the configuration before it is parsed.
  if (!KVCommandConfig::sharedInstance().validMessageSize(json.size())) {
    if (callBack) callBack(true, std::nullopt, std::nullopt, -1);
    return;
  }
  auto parsed = KVJsonParser::objectFromJsonString(json);
  if (!parsed || !parsed->is_object()) return;
  const platform::Json& message = *parsed;
  auto service = message.find("service");
  const bool isService = service != message.end() && service->is_string() && *service == "native_call";
  const bool isAction = !isService;

  std::optional<std::string> identifier;
  if (isService) {
    identifier = std::string();
    auto args = message.find("args");
    if (args != message.end() && args->is_array() && !args->empty() && (*args)[0].is_string())
      identifier = (*args)[0].get<std::string>();
  } else {
    auto callback = message.find("callback");
    if (callback != message.end() && callback->is_string()) identifier = callback->get<std::string>();
  }

  auto command = KVBaseCommand::commandWithMessage(
      message, webView, std::string(), [callBack, isAction, identifier](const std::optional<std::string>& result, int status) {
        if (callBack) callBack(isAction, identifier, result, status);
      });
  command->setCallingDocumentURL(callingDocumentURL);
  if (KVCommandConfig::sharedInstance().validCommand(*command)) {
    sharedInstance().addCommand(command);
  } else if (callBack) {
    callBack(isAction, std::nullopt, std::nullopt, -1);
  }
}

void KVCommandInvoker::excute(const std::string&, const platform::Json&, const ResultCallback&) {}

void KVCommandInvoker::addCommand(const std::shared_ptr<KVBaseCommand>& command) {
  assert(platform::RunLoop::isMainThread() && "the command queue runs on the main thread only");
  if (!command) return;
  commandQueue_.push_back(command);
  excutePending();
}

void KVCommandInvoker::excutePending() {
  assert(platform::RunLoop::isMainThread() && "the command queue runs on the main thread only");
  // Each pass takes what is queued now; a command queued by a running handler
  // gets a pass of its own.
  std::deque<std::shared_ptr<KVBaseCommand>> pass;
  pass.swap(commandQueue_);
  while (!pass.empty()) {
    auto command = pass.front();
    pass.pop_front();
    if (command->className().empty() || command->methodName().empty()) break;
    auto instance = KVInterface::create();
    instance->setCallingDocumentURL(command->callingDocumentURL());
    const std::string selector =
        command->methodName() + (command->isZQWProtocol() ? ":callBack:" : ":webView:callBack:");
    if (instance->respondsToSelector(selector)) {
      instance->perform(selector, command->arguments(), command->webView(), command->callbackBlock());
    } else if (command->callbackBlock()) {
      command->callbackBlock()(std::string(), 1);
    }
  }
}
