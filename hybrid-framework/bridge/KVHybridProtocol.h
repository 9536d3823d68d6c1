#pragma once
// The page-facing bridge object behind "Tessarin_NATIVE": hands each page
// message to the command invoker and evaluates the command's answer script in
// the page, on the main queue.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class KVHybridWebView;

class KVHybridProtocol : public std::enable_shared_from_this<KVHybridProtocol> {
 public:
  static std::shared_ptr<KVHybridProtocol> initWithWebView(const std::weak_ptr<KVHybridWebView>& webView);

  void call(const std::string& message);
  void callnative(const std::string& message);
  // Evaluates the script in the bound web view, later, on the main queue.
  void evalJsHelper(const std::string& script);
  // The JSON text of the value as an element of an array: "abc" gives "\"abc\"".
  static std::optional<std::string> argumentsAsJSON(const platform::Json& value);

  std::shared_ptr<KVHybridWebView> weakWebView() const { return webView_.lock(); }
  void setWeakWebView(const std::weak_ptr<KVHybridWebView>& webView) { webView_ = webView; }

 private:
  KVHybridProtocol() = default;
  std::weak_ptr<KVHybridWebView> webView_;
};

// The compact JSON text of an array; nothing (and a log line) when it cannot be written.
std::optional<std::string> kv_JSONString(const platform::Json& array);
