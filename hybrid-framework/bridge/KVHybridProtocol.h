#pragma once
// The page-facing bridge object behind "Tessarin_NATIVE": hands each page
// message to the command invoker and answers the page on the main queue, by
// calling the page function that the command's answer script names
// (adapter.callback or Tessarin._callback) with the same values; the text
// forms of those scripts (KVScript.h) stay for callers that evaluate them.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/LiveInstances.h"
#include "platform/foundation/Types.h"

class KVHybridWebView;

class KVHybridProtocol : public std::enable_shared_from_this<KVHybridProtocol> {
 public:
  static std::shared_ptr<KVHybridProtocol> initWithWebView(const std::weak_ptr<KVHybridWebView>& webView);

  // One page message, made by the document `callingDocumentURL` (its final
  // URL, a frame's own; "" when unknown): the command it names learns it as
  // KVInterface::callingDocumentURL.
  void call(const std::string& message, const std::string& callingDocumentURL = "");
  void callnative(const std::string& message, const std::string& callingDocumentURL = "");
  // Evaluates the script in the bound web view, later, on the main queue.
  void evalJsHelper(const std::string& script);
  // Calls the answer function of a command in the bound web view, later, on
  // the main queue.
  void answerPage(bool isAction, const std::string& callbackID, const std::optional<std::string>& result,
                  int status);
  // The JSON text of the value as an element of an array: "abc" gives "\"abc\"".
  static std::optional<std::string> argumentsAsJSON(const platform::Json& value);

  std::shared_ptr<KVHybridWebView> weakWebView() const { return webView_.lock(); }
  void setWeakWebView(const std::weak_ptr<KVHybridWebView>& webView) { webView_ = webView; }
  // The platform's count of bridge objects alive now (platform/foundation/LiveInstances.h).
  static std::size_t liveInstanceCount() { return platform::LiveInstances<KVHybridProtocol>::count(); }

 private:
  KVHybridProtocol() = default;
  std::weak_ptr<KVHybridWebView> webView_;
  platform::LiveInstances<KVHybridProtocol> live_;
};

// The compact JSON text of an array; nothing (and a log line) when it cannot be written.
std::optional<std::string> kv_JSONString(const platform::Json& array);
