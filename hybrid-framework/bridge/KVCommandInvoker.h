#pragma once
// Turns page messages into commands and dispatches them to KVInterface, on the
// main thread. The queue has no lock: it is touched on the main thread only,
// which addCommand and excutePending assert.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/bridge/KVBaseCommand.h"
#include "platform/foundation/Types.h"

class KVCommandInvoker {
 public:
  // (action-form flag, callback identifier, result text, status)
  using ResultCallback = std::function<void(bool isAction, const std::optional<std::string>& callbackID,
                                            const std::optional<std::string>& result, int status)>;

  static KVCommandInvoker& sharedInstance();

  // Parses, builds, checks and queues one message, made by the document
  // `callingDocumentURL` ("" when unknown).
  static void excute(const std::string& json, const std::weak_ptr<KVHybridWebView>& webView,
                     const ResultCallback& callBack, const std::string& callingDocumentURL = "");
  // Accepts its arguments and does nothing.
  static void excute(const std::string& text, const platform::Json& additionDic, const ResultCallback& callBack);

  void addCommand(const std::shared_ptr<KVBaseCommand>& command);
  void excutePending();
  size_t pendingCount() const { return commandQueue_.size(); }

 private:
  KVCommandInvoker() = default;
  std::deque<std::shared_ptr<KVBaseCommand>> commandQueue_;
};
