#pragma once
// The SDK's HTTP wrapper: one network facade whose queue runs at most 2
// transfers at a time (the rest wait in its queue), so the SDK does not crowd
// the host's own traffic. POST parameters go out as form fields; nothing is
// retried on time-out.
//
// Success hands the facade's reply information ({"data": body text,
// "header", "status": 0}) and the flag NO; any failure the error information
// {"status": 1} (and no data) and the flag YES. Callbacks run on the main
// thread; a request with an empty URL sends and calls nothing. Log lines show
// URLs without their query.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/network/KVInterface_Network.h"
#include "platform/foundation/Types.h"

class VmrHttpRequest {
 public:
  using Callback = std::function<void(const platform::Json& info, bool isError)>;
  using DataCallback = std::function<void(const std::optional<platform::Data>& data, const platform::Json& info,
                                          bool isError)>;

  static constexpr int kMaxConcurrentRequests = 2;

  static std::shared_ptr<VmrHttpRequest> sharedVmrHttpRequest();

  void postRequestWithURL(const std::string& url, const platform::Json& postData, double timeOut, Callback callBack);
  void postDataRequestWithURL(const std::string& url, const platform::Json& postData, double timeOut,
                              DataCallback callBack);
  void getRequestWithURL(const std::string& url, double timeOut, Callback callBack);
  void getDataRequestWithURL(const std::string& url, double timeOut, DataCallback callBack);
  // Cancels the queued and running requests to that URL.
  void cancelRequest(const std::string& url);

  const std::shared_ptr<KVInterface_Network>& network() const { return network_; }

  VmrHttpRequest(const VmrHttpRequest&) = delete;
  VmrHttpRequest& operator=(const VmrHttpRequest&) = delete;

 private:
  VmrHttpRequest();
  std::shared_ptr<KVInterface_Network> network_;
};
