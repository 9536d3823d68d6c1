#pragma once
// The request description of one server feature: its URL and parameters
// (overridden per feature; nothing in the base), and the sending of its POST
// through VmrHttpRequest with a time-out of 30 s on 2G and 10 s otherwise.
//
// The text path hands the reply information to the success callback and the
// error information to the failure callback; the file-data path hands the
// reply bytes to its success callback. A server keeps its callbacks until its
// next request replaces them. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class VmrNetworkServer : public std::enable_shared_from_this<VmrNetworkServer> {
 public:
  // The reply information (text path) or the error information (failure).
  using InfoBlock = std::function<void(const std::optional<platform::Json>& info)>;
  // The reply bytes (file-data path).
  using DataBlock = std::function<void(const std::optional<platform::Data>& data)>;

  VmrNetworkServer() = default;
  virtual ~VmrNetworkServer() = default;

  virtual std::optional<std::string> getURLString() { return std::nullopt; }
  virtual std::optional<platform::Json> getPostData() { return std::nullopt; }

  // The time-out by network type: 30 s on 2G, 10 s otherwise.
  static double requestTimeOut();

  // Text path: asks the URL and parameters again and sends the POST; false,
  // sending nothing and calling neither callback, without a URL.
  bool loadDataSuccesBlock(InfoBlock success, InfoBlock failure);
  // File-data path, the same with the reply bytes.
  bool loadFileDataSuccesBlock(DataBlock success, InfoBlock failure);

  // Status 0 routes to the success handler, any other to the error handler.
  void handleNetworkServerResponseInfo(const platform::Json& info, int status);
  void hanleNetworkServerResponseFileData(const std::optional<platform::Data>& data, const platform::Json& info,
                                          int status);
  virtual void handleNetworkServerResponseInfo(const std::optional<platform::Json>& info);
  virtual void hanleNetworkServerResponseFileData(const std::optional<platform::Data>& data);
  virtual void handleNetworkServerResponseErrorInfo(const std::optional<platform::Json>& info);

 private:
  // The URL, when the feature gives a non-empty one.
  std::optional<std::string> requestUrl();

  InfoBlock successBlock_;
  DataBlock dataSuccessBlock_;
  InfoBlock failureBlock_;
};
