/*
 * Carries one page message from parsing to execution: what to call, with which arguments, for
 * which web view, and how to report the result. Commands are made through the static factories and
 * shared by pointer. The web view, completion, protocol flag and calling document can be changed
 * afterwards; the names, arguments, callback id and domain are fixed once a factory returns.
 */
#pragma once
// One parsed page message.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

// A forward declaration is enough, since only weak and shared pointers to the web view appear
// here.
class KVHybridWebView;

// A command's completion: (result text or null, status). Called once.
using KVCommandCallback = std::function<void(const std::optional<std::string>& result, int status)>;

class KVBaseCommand {
 public:
  static std::shared_ptr<KVBaseCommand> commandWithJson(const std::string& json,
                                                        const std::weak_ptr<KVHybridWebView>& webView,
                                                        KVCommandCallback callBack);
  // The same from a message already parsed (an object; anything else gives a
  // command without a method).
  static std::shared_ptr<KVBaseCommand> commandWithMessage(const platform::Json& message,
                                                           const std::weak_ptr<KVHybridWebView>& webView,
                                                           const std::string& domain, KVCommandCallback callBack);
  static std::shared_ptr<KVBaseCommand> initWithJson(const std::string& json,
                                                     const std::weak_ptr<KVHybridWebView>& webView,
                                                     const std::string& domain, KVCommandCallback callBack);
  static std::shared_ptr<KVBaseCommand> initWithArguments(const platform::Json& arguments,
                                                          const std::weak_ptr<KVHybridWebView>& webView,
                                                          KVCommandCallback callback, const std::string& className,
                                                          const std::string& methodName,
                                                          const std::optional<std::string>& callbackID,
                                                          const std::string& domain, bool isZQWProtocol);

  bool isZQWProtocol() const { return isZQWProtocol_; }
  void setIsZQWProtocol(bool value) { isZQWProtocol_ = value; }
  const platform::Json& arguments() const { return arguments_; }
  // Null when no web view was given or it has since been destroyed, so test the result, and hold
  // it for as long as the view is used.
  std::shared_ptr<KVHybridWebView> webView() const { return webView_.lock(); }
  void setWebView(const std::weak_ptr<KVHybridWebView>& webView) { webView_ = webView; }
  // Refers to the stored function, so a later setCallbackBlock changes what an earlier reference
  // sees; copy it to keep the old one.
  const KVCommandCallback& callbackBlock() const { return callbackBlock_; }
  void setCallbackBlock(KVCommandCallback block) { callbackBlock_ = std::move(block); }
  // Unset means the message named no usable callback. An empty string sent by the page is kept as
  // a value and is not the same as unset.
  const std::optional<std::string>& callbackID() const { return callbackID_; }
  const std::string& className() const { return className_; }
  const std::string& methodName() const { return methodName_; }
  // 0 for a command from any of the factories, and there is no setter.
  long priority() const { return priority_; }
  const std::string& domain() const { return domain_; }
  // The document that sent the message (its final URL, a frame's own); ""
  // when unknown. Not part of the message: the web view tells it.
  const std::string& callingDocumentURL() const { return callingDocumentURL_; }
  // No factory takes this URL, so it has to be set after creation and before anything reads it.
  void setCallingDocumentURL(std::string url) { callingDocumentURL_ = std::move(url); }

 private:
  KVBaseCommand() = default;
  bool isZQWProtocol_ = false;
  // Starts as an empty array, so a message that was not an object still gives array arguments, not
  // null.
  platform::Json arguments_ = platform::Json::array();
  // Weak, so that a command waiting for its completion does not keep a closed web view alive.
  std::weak_ptr<KVHybridWebView> webView_;
  KVCommandCallback callbackBlock_;
  std::optional<std::string> callbackID_;
  std::string className_;
  std::string methodName_;
  long priority_ = 0;
  std::string domain_;
  std::string callingDocumentURL_;
};
