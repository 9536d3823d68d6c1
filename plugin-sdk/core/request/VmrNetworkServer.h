#pragma once
// The request description of one server feature: its URL and parameters
// (overridden per feature; nothing in the base), and the sending of its POST
// through VmrHttpRequest with a time-out of 30 s on 2G and 10 s otherwise.
//
// The text path hands the reply information to the success callback and the
// error information to the failure callback; the file-data path hands the
// reply bytes to its success callback. Main thread.
//
// Deviation: each request keeps its own callbacks, where the SDK kept one
// pair per server that the next request replaced; so two requests of one
// server in flight at once each reach their own callbacks.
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

  // The callbacks of one request.
  struct Callbacks {
    InfoBlock success;
    DataBlock dataSuccess;
    InfoBlock failure;
  };

  // Status 0 routes to the success handler, any other to the error handler;
  // each handler calls the request's callback when it has one.
  void handleNetworkServerResponseInfo(const platform::Json& info, int status, const Callbacks& callbacks);
  void hanleNetworkServerResponseFileData(const std::optional<platform::Data>& data, const platform::Json& info,
                                          int status, const Callbacks& callbacks);
  virtual void handleNetworkServerResponseInfo(const std::optional<platform::Json>& info, const Callbacks& callbacks);
  virtual void hanleNetworkServerResponseFileData(const std::optional<platform::Data>& data,
                                                  const Callbacks& callbacks);
  virtual void handleNetworkServerResponseErrorInfo(const std::optional<platform::Json>& info,
                                                    const Callbacks& callbacks);

 private:
  // The URL, when the feature gives a non-empty one.
  std::optional<std::string> requestUrl();
};
