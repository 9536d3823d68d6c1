#include "hybrid-framework/network/KVInterface_Network.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/net/NetError.h"

using platform::Json;

namespace {

constexpr const char* kLog = "hybrid";

// The status as the unsigned 32-bit number the results carry.
Json statusValue(int code) { return Json(static_cast<std::uint32_t>(code)); }

Json textSuccess(const std::string& text, const std::optional<Json>& header) {
  return Json{{"data", text}, {"header", header ? *header : Json{{"error", "error"}}}, {"status", statusValue(0)}};
}

KVAFNetworkHelper::TextCompletion textCompletion(KVInterface_Network::TextCallback callBack) {
  return [callBack = std::move(callBack)](bool success, const std::string& text, const std::optional<Json>& header,
                                          int status) {
    if (!callBack) return;
    if (success)
      callBack(textSuccess(text, header), 0);
    else
      callBack(Json{{"status", statusValue(status)}}, 1);
  };
}

KVAFNetworkHelper::DataCompletion dataCompletion(KVInterface_Network::DataCallback callBack) {
  return [callBack = std::move(callBack)](bool success, int status, const std::optional<platform::Data>& body) {
    if (!callBack) return;
    if (success)
      callBack(body ? body : platform::Data(), Json{{"status", statusValue(0)}}, 0);
    else
      callBack(std::nullopt, Json{{"status", statusValue(status)}}, 1);
  };
}

// A caller's mistake, reported like any failure: once, later, on the main thread.
void reportLater(const KVInterface_Network::TextCallback& callBack, int code) {
  if (!callBack) return;
  platform::DispatchQueue::main()->async([callBack, code] { callBack(Json{{"status", statusValue(code)}}, 1); });
}

}  // namespace

std::int32_t KVNetworkStatusCode(const Json& result) {
  if (!result.is_object()) return -1;
  auto it = result.find("status");
  if (it == result.end() || !it->is_number_integer()) return -1;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(it->get<std::int64_t>()));
}

std::shared_ptr<KVInterface_Network> KVInterface_Network::create() {
  return std::shared_ptr<KVInterface_Network>(new KVInterface_Network());
}

void KVInterface_Network::getRequest(const Json& arguments, TextCallback callBack) {
  if (!arguments.is_array() || arguments.empty() || !arguments[0].is_string()) {
    APP_LOG(kLog, "getRequest needs the URL at index 0");
    reportLater(callBack, platform::net::errc::kBadURL);
    return;
  }
  getRequestWithURL(arguments[0].get<std::string>(), 10, 0, std::move(callBack));
}

void KVInterface_Network::getRequestWithURL(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                                            TextCallback callBack) {
  networkHelper_->getByUrl(url, timeOut, timeoutRetryTimes, textCompletion(std::move(callBack)));
}

void KVInterface_Network::getDataRequestWithURL(const std::string& url, double timeOut,
                                                std::uint32_t timeoutRetryTimes, DataCallback callBack) {
  networkHelper_->getDataByUrl(url, timeOut, timeoutRetryTimes, dataCompletion(std::move(callBack)));
}

void KVInterface_Network::postRequest(const Json& arguments, TextCallback callBack) {
  if (!arguments.is_array() || arguments.empty() || !arguments[0].is_string()) {
    APP_LOG(kLog, "postRequest needs the URL at index 0");
    reportLater(callBack, platform::net::errc::kBadURL);
    return;
  }
  if (arguments.size() < 2 || !arguments[1].is_object()) {
    APP_LOG(kLog, "postRequest needs the parameter dictionary at index 1");
    reportLater(callBack, platform::net::errc::kRequestBodyInvalid);
    return;
  }
  postRequestWithURL(arguments[0].get<std::string>(), arguments[1], 5, 0, std::move(callBack));
}

void KVInterface_Network::postRequestWithURL(const std::string& url, const Json& postData, double timeOut,
                                             std::uint32_t timeoutRetryTimes, TextCallback callBack) {
  networkHelper_->postByUrl(url, timeOut, timeoutRetryTimes, postData, textCompletion(std::move(callBack)));
}

void KVInterface_Network::postDataRequestWithURL(const std::string& url, const Json& postData, double timeOut,
                                                 std::uint32_t timeoutRetryTimes, DataCallback callBack) {
  networkHelper_->postDataByUrl(url, timeOut, timeoutRetryTimes, postData, dataCompletion(std::move(callBack)));
}

void KVInterface_Network::uploadTask(const std::string& url, const std::optional<platform::Data>& fileData,
                                     const std::string& fileName, const std::string& contentType,
                                     const std::string& key, const Json& formData, double timeOut,
                                     std::uint32_t timeoutRetryTimes, TextCallback callBack) {
  networkHelper_->uploadByUrl(url, timeOut, timeoutRetryTimes, fileData, fileName, contentType, key, formData,
                              textCompletion(std::move(callBack)));
}

void KVInterface_Network::downloadTask(const std::string& url, const std::string& targetPath,
                                       DownloadCallback callBack) {
  networkHelper_->downloadFileByUrl(url, targetPath, std::move(callBack));
}

void KVInterface_Network::setMaxQueue(int count) {
  if (count <= 0) return;
  networkHelper_->setMaxConcurrentOperationCount(count);
}

int KVInterface_Network::maxQueue() const { return networkHelper_->getMaxConcurrentOperationCount(); }

int KVInterface_Network::cancelRequest(const std::string& pattern) {
  return networkHelper_->cancelRequestByUrlPattern(pattern);
}
