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
  const platform::Json postData = getPostData().value_or(platform::Json::object());
  successBlock_ = std::move(success);
  failureBlock_ = std::move(failure);
  VMR_LOG("request " + platform::loggableUrl(*url));
  auto self = shared_from_this();
  VmrHttpRequest::sharedVmrHttpRequest()->postRequestWithURL(
      *url, postData, requestTimeOut(),
      [self](const platform::Json& info, bool isError) { self->handleNetworkServerResponseInfo(info, isError ? 1 : 0); });
  return true;
}

bool VmrNetworkServer::loadFileDataSuccesBlock(DataBlock success, InfoBlock failure) {
  auto url = requestUrl();
  if (!url) return false;
  dataSuccessBlock_ = std::move(success);
  failureBlock_ = std::move(failure);
  const platform::Json postData = getPostData().value_or(platform::Json::object());
  VMR_LOG("request " + platform::loggableUrl(*url));
  auto self = shared_from_this();
  VmrHttpRequest::sharedVmrHttpRequest()->postDataRequestWithURL(
      *url, postData, requestTimeOut(),
      [self](const std::optional<platform::Data>& data, const platform::Json& info, bool isError) {
        self->hanleNetworkServerResponseFileData(data, info, isError ? 1 : 0);
      });
  return true;
}

void VmrNetworkServer::handleNetworkServerResponseInfo(const platform::Json& info, int status) {
  if (status == 0)
    handleNetworkServerResponseInfo(std::optional<platform::Json>(info));
  else
    handleNetworkServerResponseErrorInfo(info);
}

void VmrNetworkServer::hanleNetworkServerResponseFileData(const std::optional<platform::Data>& data,
                                                          const platform::Json& info, int status) {
  if (status == 0)
    hanleNetworkServerResponseFileData(data);
  else
    handleNetworkServerResponseErrorInfo(info);
}

void VmrNetworkServer::handleNetworkServerResponseInfo(const std::optional<platform::Json>& info) {
  if (successBlock_) successBlock_(info);
}

void VmrNetworkServer::hanleNetworkServerResponseFileData(const std::optional<platform::Data>& data) {
  if (dataSuccessBlock_) dataSuccessBlock_(data);
}

void VmrNetworkServer::handleNetworkServerResponseErrorInfo(const std::optional<platform::Json>& info) {
  if (failureBlock_) failureBlock_(info);
}
