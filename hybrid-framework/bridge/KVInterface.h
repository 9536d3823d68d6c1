#pragma once
// The class on which every page command is an operation. Command groups add
// their operations to the command table by selector text, one group per
// category; the invoker looks a command up there and nowhere else.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "hybrid-framework/bridge/KVBaseCommand.h"
#include "platform/foundation/Types.h"

class KVInterface : public std::enable_shared_from_this<KVInterface> {
 public:
  // "name:callBack:" operations: (arguments, completion).
  using ActionHandler = std::function<void(KVInterface& self, const platform::Json& arguments,
                                           const KVCommandCallback& callBack)>;
  // "name:webView:callBack:" operations: (arguments, web view, completion).
  using ServiceHandler =
      std::function<void(KVInterface& self, const platform::Json& arguments,
                         const std::shared_ptr<KVHybridWebView>& webView, const KVCommandCallback& callBack)>;

  static std::shared_ptr<KVInterface> create();

  // Adds "<name>:callBack:" to the table; a command group calls this once per command.
  static void addAction(const std::string& name, ActionHandler handler);
  // Adds "<name>:webView:callBack:".
  static void addService(const std::string& name, ServiceHandler handler);
  // Takes a group's operations out again.
  static void removeOperation(const std::string& selector);

  // Whether an instance answers the selector text.
  bool respondsToSelector(const std::string& selector) const;
  // Runs the operation; false when there is none.
  bool perform(const std::string& selector, const platform::Json& arguments,
               const std::shared_ptr<KVHybridWebView>& webView, const KVCommandCallback& callBack);

  // True when both arrays have the same count and each argument has the kind of
  // its rule element (texts, numbers including booleans, arrays, dictionaries, null).
  static bool validArguments(const platform::Json& arguments, const platform::Json& rule);
  // A new plain object.
  static std::shared_ptr<void> getObj();
  // The framework's version text.
  static std::string getSDKVerion() { return "1.1.0"; }

  // The web view of the page whose command this instance runs (perform sets
  // it before the operation), so that an operation answering later knows its
  // page; empty when the command came without one.
  std::shared_ptr<KVHybridWebView> webView() const { return webView_.lock(); }
  // The document that sent the command's message (KVBaseCommand::callingDocumentURL),
  // set before the operation runs; "" when unknown.
  const std::string& callingDocumentURL() const { return callingDocumentURL_; }
  void setCallingDocumentURL(std::string url) { callingDocumentURL_ = std::move(url); }

  virtual ~KVInterface() = default;

 protected:
  KVInterface() = default;

 private:
  std::weak_ptr<KVHybridWebView> webView_;
  std::string callingDocumentURL_;
};
