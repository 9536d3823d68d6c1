#include "plugin-sdk/core/request/VmrHttpRequest.h"

#include <regex>

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Url.h"
#include "plugin-sdk/core/state/VmrLog.h"

namespace {

const platform::Json& errorInfo() {
  static const platform::Json info = {{"status", 1}};
  return info;
}

VmrHttpRequest::Callback answerText(const std::string& url, VmrHttpRequest::Callback callBack) {
  return [url, callBack = std::move(callBack)](const platform::Json& result, bool failed) {
    APP_LOG_AT(failed ? platform::log::Level::Warning : platform::log::Level::Info, VmrGlobalVar::kLogComponent,
               "reply of " + platform::loggableUrl(url) + (failed ? ": failed" : ": received"));
    if (!callBack) return;
    if (failed)
      callBack(errorInfo(), true);
    else
      callBack(result, false);
  };
}

VmrHttpRequest::DataCallback answerData(const std::string& url, VmrHttpRequest::DataCallback callBack) {
  return [url, callBack = std::move(callBack)](const std::optional<platform::Data>& data, const platform::Json& info,
                                               bool failed) {
    APP_LOG_AT(failed ? platform::log::Level::Warning : platform::log::Level::Info, VmrGlobalVar::kLogComponent,
               "reply of " + platform::loggableUrl(url) + (failed ? ": failed" : ": received"));
    if (!callBack) return;
    if (failed)
      callBack(std::nullopt, errorInfo(), true);
    else
      callBack(data, info, false);
  };
}

}  // namespace

std::shared_ptr<VmrHttpRequest> VmrHttpRequest::sharedVmrHttpRequest() {
  static platform::ProcessInstance<VmrHttpRequest> instance;
  return instance.get([] { return std::shared_ptr<VmrHttpRequest>(new VmrHttpRequest()); });
}

VmrHttpRequest::VmrHttpRequest() : network_(KVInterface_Network::create()) {
  network_->setMaxQueue(kMaxConcurrentRequests);
}

void VmrHttpRequest::postRequestWithURL(const std::string& url, const platform::Json& postData, double timeOut,
                                        Callback callBack) {
  if (url.empty()) return;
  VMR_LOG("request " + platform::loggableUrl(url));
  auto answer = answerText(url, std::move(callBack));
  network_->postRequestWithURL(url, postData.is_object() ? postData : platform::Json::object(), timeOut, 0,
                               [answer](const platform::Json& result, int failed) { answer(result, failed != 0); });
}

void VmrHttpRequest::postDataRequestWithURL(const std::string& url, const platform::Json& postData, double timeOut,
                                            DataCallback callBack) {
  if (url.empty()) return;
  VMR_LOG("request " + platform::loggableUrl(url));
  auto answer = answerData(url, std::move(callBack));
  network_->postDataRequestWithURL(
      url, postData.is_object() ? postData : platform::Json::object(), timeOut, 0,
      [answer](const std::optional<platform::Data>& data, const platform::Json& info, int failed) {
        answer(data, info, failed != 0);
      });
}

void VmrHttpRequest::getRequestWithURL(const std::string& url, double timeOut, Callback callBack) {
  if (url.empty()) return;
  VMR_LOG("request " + platform::loggableUrl(url));
  auto answer = answerText(url, std::move(callBack));
  network_->getRequestWithURL(url, timeOut, 0,
                              [answer](const platform::Json& result, int failed) { answer(result, failed != 0); });
}

void VmrHttpRequest::getDataRequestWithURL(const std::string& url, double timeOut, DataCallback callBack) {
  if (url.empty()) return;
  VMR_LOG("request " + platform::loggableUrl(url));
  auto answer = answerData(url, std::move(callBack));
  network_->getDataRequestWithURL(
      url, timeOut, 0, [answer](const std::optional<platform::Data>& data, const platform::Json& info, int failed) {
        answer(data, info, failed != 0);
      });
}

void VmrHttpRequest::cancelRequest(const std::string& url) {
  if (url.empty()) return;
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  network_->cancelRequest(std::regex_replace(url, special, R"(\$&)"));
}
