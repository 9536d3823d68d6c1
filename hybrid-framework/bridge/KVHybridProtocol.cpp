#include "hybrid-framework/bridge/KVHybridProtocol.h"

#include "hybrid-framework/bridge/KVCommandInvoker.h"
#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "hybrid-framework/bridge/KVScript.h"
#include "hybrid-framework/parser/KVJsonParser.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"

std::shared_ptr<KVHybridProtocol> KVHybridProtocol::initWithWebView(const std::weak_ptr<KVHybridWebView>& webView) {
  auto protocol = std::shared_ptr<KVHybridProtocol>(new KVHybridProtocol());
  protocol->webView_ = webView;
  return protocol;
}

void KVHybridProtocol::call(const std::string& message, const std::string& callingDocumentURL) {
  std::weak_ptr<KVHybridProtocol> weakSelf = weak_from_this();
  KVCommandInvoker::excute(
      message, webView_,
      [weakSelf](bool isAction, const std::optional<std::string>& callbackID, const std::optional<std::string>& result,
                 int status) {
        if (!callbackID) return;
        auto self = weakSelf.lock();
        if (!self) return;
        self->answerPage(isAction, *callbackID, result, status);
      },
      callingDocumentURL);
}

void KVHybridProtocol::callnative(const std::string& message, const std::string& callingDocumentURL) {
  call(message, callingDocumentURL);
}

void KVHybridProtocol::answerPage(bool isAction, const std::string& callbackID,
                                  const std::optional<std::string>& result, int status) {
  // The page function the answer script names, called with the values that
  // script would pass it.
  std::vector<platform::web::ScriptArgument> arguments{callbackID,
                                                       static_cast<double>(isAction ? (status == 0 ? 1 : 0) : status)};
  if (result)
    arguments.emplace_back(*result);
  else
    arguments.emplace_back(nullptr);
  const char* function = isAction ? kv_script::kActionCallback : kv_script::kServiceCallback;
  std::weak_ptr<KVHybridProtocol> weakSelf = weak_from_this();
  platform::DispatchQueue::main()->async([weakSelf, function, arguments = std::move(arguments)] {
    auto self = weakSelf.lock();
    if (!self) return;
    auto webView = self->webView_.lock();
    if (!webView) return;
    webView->callPageFunction(function, arguments);
  });
}

void KVHybridProtocol::evalJsHelper(const std::string& script) {
  std::weak_ptr<KVHybridProtocol> weakSelf = weak_from_this();
  // Always later on the main queue, also when the answer comes on the main thread.
  platform::DispatchQueue::main()->async([weakSelf, script] {
    auto self = weakSelf.lock();
    if (!self) return;
    auto webView = self->webView_.lock();
    if (!webView) return;
    webView->stringByEvaluatingJavaScriptFromString(script);
  });
}

std::optional<std::string> KVHybridProtocol::argumentsAsJSON(const platform::Json& value) {
  auto text = KVJsonParser::stringWithObject(platform::Json::array({value}));
  if (!text || text->size() < 2) return std::nullopt;
  return text->substr(1, text->size() - 2);
}

std::optional<std::string> kv_JSONString(const platform::Json& array) {
  auto text = KVJsonParser::stringWithObject(array);
  if (!text) APP_LOG_WARNING("hybrid", "NSArray JSONString error: the array cannot be written as JSON");
  return text;
}
