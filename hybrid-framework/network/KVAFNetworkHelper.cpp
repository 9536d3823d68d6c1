#include "hybrid-framework/network/KVAFNetworkHelper.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"

using platform::Json;
namespace net = platform::net;

namespace {
constexpr const char* kLog = "hybrid";
}  // namespace

// One request with what it needs to be sent again.
struct KVAFNetworkHelper::Attempt {
  net::URLRequest request;
  std::uint32_t retriesLeft = 0;
  TextCompletion text;
  DataCompletion data;
};

KVAFNetworkHelper::KVAFNetworkHelper() : manager_(net::HTTPClient::create()) {
  manager_->setValidatesStatusCode(true);
}

std::shared_ptr<KVAFNetworkHelper> KVAFNetworkHelper::create() {
  return std::shared_ptr<KVAFNetworkHelper>(new KVAFNetworkHelper());
}

net::URLRequest KVAFNetworkHelper::request(const std::string& url, double timeOut) {
  if (timeOut > 0) timeoutInterval_ = timeOut;
  return net::URLRequest(url, timeoutInterval_.load());
}

std::shared_ptr<KVAFNetworkHelper::Attempt> KVAFNetworkHelper::newAttempt(const std::string& url, double timeOut,
                                                                        std::uint32_t retries, const Json* form) {
  auto attempt = std::make_shared<Attempt>();
  attempt->request = request(url, timeOut);
  if (form) {
    attempt->request.httpMethod = "POST";
    attempt->request.setFormBody(*form);
  }
  attempt->retriesLeft = retries;
  return attempt;
}

namespace {

// Hands the outcome of a request's last attempt to its completion.
template <class Attempt>
void report(const Attempt& attempt, const net::HTTPResult& result) {
  if (!result.ok()) {
    if (attempt.text) attempt.text(false, "", std::nullopt, result.errorCode());
    if (attempt.data) attempt.data(false, result.errorCode(), std::nullopt);
    return;
  }
  if (attempt.text) {
    std::string body = result.text();
    attempt.text(true, platform::text::isValidUtf8(body) ? body : std::string(), std::nullopt, 0);
  }
  if (attempt.data) attempt.data(true, 0, result.data);
}

}  // namespace

void KVAFNetworkHelper::send(std::shared_ptr<Attempt> attempt) {
  std::weak_ptr<KVAFNetworkHelper> weak = weak_from_this();
  timeoutInterval_ = attempt->request.timeoutInterval;
  manager_->dataTask(attempt->request, [weak, attempt](const net::HTTPResult& result) {
    if (auto self = weak.lock())
      self->finish(attempt, result);
    else
      report(*attempt, result);  // the helper is gone: no retry, but the caller still hears once
  });
}

void KVAFNetworkHelper::finish(const std::shared_ptr<Attempt>& attempt, const net::HTTPResult& result) {
  if (!result.ok()) {
    int code = result.errorCode();
    if (code == net::errc::kTimedOut && attempt->retriesLeft > 0) {
      --attempt->retriesLeft;
      APP_LOG(kLog, "timed out, sending again (" + std::to_string(attempt->retriesLeft) + " left): " +
                        platform::loggableUrl(attempt->request.url));
      send(attempt);
      return;
    }
    APP_LOG_WARNING(kLog, "request failed with " + std::to_string(code) + ": " + platform::loggableUrl(attempt->request.url));
  }
  report(*attempt, result);
}

void KVAFNetworkHelper::getByUrl(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                                 TextCompletion completion) {
  if (url.empty()) return;
  auto attempt = newAttempt(url, timeOut, timeoutRetryTimes);
  attempt->text = std::move(completion);
  send(std::move(attempt));
}

void KVAFNetworkHelper::getDataByUrl(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                                     DataCompletion completion) {
  if (url.empty()) return;
  auto attempt = newAttempt(url, timeOut, timeoutRetryTimes);
  attempt->data = std::move(completion);
  send(std::move(attempt));
}

void KVAFNetworkHelper::postByUrl(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                                  const Json& data, TextCompletion completion) {
  if (url.empty()) return;
  auto attempt = newAttempt(url, timeOut, timeoutRetryTimes, &data);
  attempt->text = std::move(completion);
  send(std::move(attempt));
}

void KVAFNetworkHelper::postDataByUrl(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                                      const Json& data, DataCompletion completion) {
  if (url.empty()) return;
  auto attempt = newAttempt(url, timeOut, timeoutRetryTimes, &data);
  attempt->data = std::move(completion);
  send(std::move(attempt));
}

void KVAFNetworkHelper::uploadByUrl(const std::string& url, double timeOut, std::uint32_t timeoutRetryTimes,
                                    const std::optional<platform::Data>& fileData, const std::string& fileName,
                                    const std::string& contentType, const std::string& key, const Json& formData,
                                    TextCompletion completion) {
  if (url.empty()) return;
  auto attempt = newAttempt(url, timeOut, timeoutRetryTimes);
  attempt->text = std::move(completion);
  if (!formData.is_null() && !formData.is_object()) {
    APP_LOG(kLog, "upload form data is not a dictionary: " + platform::loggableUrl(url));
    auto text = attempt->text;
    platform::DispatchQueue::main()->async([text] {
      if (text) text(false, "", std::nullopt, net::errc::kRequestBodyInvalid);
    });
    return;
  }
  net::MultipartFormData form;
  if (formData.is_object())
    for (const auto& [name, value] : formData.items())
      form.fields.emplace_back(name, value.is_string() ? value.get<std::string>() : platform::value::description(value));
  if (fileData) {
    net::MultipartFile file;
    file.name = key.empty() ? fileName : key;
    file.fileName = fileName;
    if (!contentType.empty()) file.contentType = contentType;
    file.data = *fileData;
    form.files.push_back(std::move(file));
  }
  attempt->request.setMultipartBody(std::move(form));
  attempt->request.httpMethod = "POST";
  send(std::move(attempt));
}

void KVAFNetworkHelper::downloadFileByUrl(const std::string& url, const std::string& toDiskPath,
                                          DownloadCompletion completion) {
  if (url.empty()) return;
  auto parsed = platform::Url::parse(url);
  if (!parsed) {
    APP_LOG_WARNING(kLog, "download URL could not be read");
    return;
  }
  net::URLRequest r(parsed->absoluteString(), timeoutInterval_.load());
  r.httpMethod = "POST";
  auto shared = std::make_shared<DownloadCompletion>(std::move(completion));
  manager_->downloadTask(
      r, toDiskPath,
      [shared](std::int64_t soFar, std::int64_t expected) {
        if (*shared) (*shared)(2, std::nullopt, Json::object(), soFar, expected);
      },
      [shared, logged = platform::loggableUrl(r.url)](const net::DownloadResult& result) {
        Json headers = result.response ? result.response->allHeaderFields() : Json::object();
        std::int64_t expected = result.response ? result.response->expectedContentLength : 0;
        if (!result.ok()) APP_LOG_WARNING(kLog, "download failed with " + std::to_string(result.errorCode()) + ": " + logged);
        if (!*shared) return;
        if (result.ok())
          (*shared)(0, result.response, headers, expected, expected);
        else
          (*shared)(1, std::nullopt, headers, 0, expected);
      });
}

int KVAFNetworkHelper::cancelRequestByUrlPattern(const std::string& pattern) {
  return manager_->cancelOperationsMatching(pattern);
}

void KVAFNetworkHelper::cancelAllRequest() { manager_->cancelAllOperations(); }

int KVAFNetworkHelper::getMaxConcurrentOperationCount() const { return manager_->maxConcurrentOperationCount(); }

void KVAFNetworkHelper::setMaxConcurrentOperationCount(int count) { manager_->setMaxConcurrentOperationCount(count); }
