/*
 * Sends a feature's POST and brings the answer back to the callbacks given with that request. Both
 * load methods ask for the URL first and the parameters after it on each call, so a feature may
 * change them between requests. The status overloads choose success or failure, and the virtual
 * overloads they call are where a subclass can step in before the callback runs. No request state
 * is kept in the server itself.
 */
#include "plugin-sdk/core/request/VmrNetworkServer.h"

#include "platform/foundation/Url.h"
#include "plugin-sdk/core/request/VmrHttpRequest.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

double VmrNetworkServer::requestTimeOut() { return VmrTools::currentNetworkStatus() == 4 ? 30 : 10; }

std::optional<std::string> VmrNetworkServer::requestUrl() {
  auto url = getURLString();
  if (!url || url->empty()) return std::nullopt;
  return url;
}

bool VmrNetworkServer::loadDataSuccesBlock(InfoBlock success, InfoBlock failure) {
  auto url = requestUrl();
  if (!url) return false;
  // A feature without parameters sends an empty JSON object, never a null value.
  const platform::Json postData = getPostData().value_or(platform::Json::object());
  Callbacks callbacks{std::move(success), nullptr, std::move(failure)};
  VMR_LOG("request " + platform::loggableUrl(*url));
  // The lambda holds the server until the HTTP layer drops it, so the caller need not keep it.
  // This needs a server owned by a shared_ptr; otherwise shared_from_this throws.
  auto self = shared_from_this();
  VmrHttpRequest::sharedVmrHttpRequest()->postRequestWithURL(
      *url, postData, requestTimeOut(), [self, callbacks](const platform::Json& info, bool isError) {
        self->handleNetworkServerResponseInfo(info, isError ? 1 : 0, callbacks);
      });
  return true;
}

bool VmrNetworkServer::loadFileDataSuccesBlock(DataBlock success, InfoBlock failure) {
  auto url = requestUrl();
  if (!url) return false;
  Callbacks callbacks{nullptr, std::move(success), std::move(failure)};
  const platform::Json postData = getPostData().value_or(platform::Json::object());
  VMR_LOG("request " + platform::loggableUrl(*url));
  auto self = shared_from_this();
  VmrHttpRequest::sharedVmrHttpRequest()->postDataRequestWithURL(
      *url, postData, requestTimeOut(),
      [self, callbacks](const std::optional<platform::Data>& data, const platform::Json& info, bool isError) {
        // On an error the bytes are dropped and only the information goes on; on success it is the
        // other way round.
        self->hanleNetworkServerResponseFileData(data, info, isError ? 1 : 0, callbacks);
      });
  return true;
}

void VmrNetworkServer::handleNetworkServerResponseInfo(const platform::Json& info, int status,
                                                       const Callbacks& callbacks) {
  // The information is wrapped here, so this route never gives the success callback an empty
  // optional.
  if (status == 0)
    handleNetworkServerResponseInfo(std::optional<platform::Json>(info), callbacks);
  else
    handleNetworkServerResponseErrorInfo(info, callbacks);
}

void VmrNetworkServer::hanleNetworkServerResponseFileData(const std::optional<platform::Data>& data,
                                                          const platform::Json& info, int status,
                                                          const Callbacks& callbacks) {
  if (status == 0)
    hanleNetworkServerResponseFileData(data, callbacks);
  else
    handleNetworkServerResponseErrorInfo(info, callbacks);
}

void VmrNetworkServer::handleNetworkServerResponseInfo(const std::optional<platform::Json>& info,
                                                       const Callbacks& callbacks) {
  if (callbacks.success) callbacks.success(info);
}

void VmrNetworkServer::hanleNetworkServerResponseFileData(const std::optional<platform::Data>& data,
                                                          const Callbacks& callbacks) {
  if (callbacks.dataSuccess) callbacks.dataSuccess(data);
}

void VmrNetworkServer::handleNetworkServerResponseErrorInfo(const std::optional<platform::Json>& info,
                                                            const Callbacks& callbacks) {
  if (callbacks.failure) callbacks.failure(info);
}
