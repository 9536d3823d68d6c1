#include "plugin-sdk/web-container/commands/device/SSJQManager.h"

#include <mutex>

#include "platform/foundation/Keychain.h"
#include "platform/foundation/ProcessServices.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "platform/foundation/Value.h"

using platform::Json;

namespace {

// The keychain item: service and account both carry the identifier's name.
constexpr const char* kKeychainService = SSJQManager::kKeychainIdentifier;
constexpr const char* kKeychainAccount = SSJQManager::kKeychainIdentifier;

struct EndpointSetting {
  std::mutex mutex;
  SSJQManager::Endpoints endpoints;
};

EndpointSetting& endpointSetting() {
  static EndpointSetting* setting = [] {
    auto* made = new EndpointSetting();
    platform::ProcessServices::add([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->endpoints = SSJQManager::Endpoints();
    });
    return made;
  }();
  return *setting;
}

}  // namespace

SSJQManager::Endpoints SSJQManager::endpoints() {
  auto& setting = endpointSetting();
  std::lock_guard<std::mutex> lock(setting.mutex);
  return setting.endpoints;
}

void SSJQManager::setEndpoints(Endpoints endpoints) {
  auto& setting = endpointSetting();
  std::lock_guard<std::mutex> lock(setting.mutex);
  setting.endpoints = std::move(endpoints);
}

std::shared_ptr<SSJQManager> SSJQManager::create() { return std::shared_ptr<SSJQManager>(new SSJQManager()); }

std::string SSJQManager::storedIdentifier() {
  return platform::Keychain::getString(kKeychainService, kKeychainAccount).value_or("");
}

void SSJQManager::requestDeviceID() {
  std::string stored = storedIdentifier();
  if (!stored.empty()) {
    imei_ = std::move(stored);
    VMR_LOG("device id from the keychain");
    reportSuccess();
    return;
  }
  sendRequestAsync();
}

platform::net::URLRequest SSJQManager::deviceIdRequest() {
  const unsigned env = VmrEnvTools::sharedVmrEnvTools()->envFlag();
  const Endpoints current = endpoints();
  const std::string& endpoint = (env == 1 || env == 2) ? current.test : current.production;
  platform::net::URLRequest request(endpoint + kPath, kTimeout,
                                    platform::net::URLRequestCachePolicy::UseProtocolCachePolicy);
  request.httpMethod = "GET";
  return request;
}

void SSJQManager::sendRequestAsync() {
  receivedData_.clear();
  VMR_LOG("device id requested from the service");
  connection_ = platform::net::URLConnection::connectionWithRequest(deviceIdRequest(), shared_from_this());
}

void SSJQManager::didReceiveResponse(platform::net::URLConnection&, const platform::net::HTTPURLResponse& response) {
  receivedData_.clear();
  VMR_LOG("device id reply " + std::to_string(response.statusCode) + " with " +
          std::to_string(response.headers.fields().size()) + " header fields");
}

void SSJQManager::didReceiveData(platform::net::URLConnection&, const platform::Data& data) {
  receivedData_.insert(receivedData_.end(), data.begin(), data.end());
}

void SSJQManager::didFinishLoading(platform::net::URLConnection&) {
  connection_.reset();
  const Json reply = platform::value::parseJson(receivedData_).value_or(Json());
  const bool accepted = reply.is_object() && reply.contains("status") && reply["status"].is_string() &&
                        reply["status"].get<std::string>() == "0" && reply.contains("aimei") &&
                        reply["aimei"].is_string() && !reply["aimei"].get<std::string>().empty();
  if (!accepted) {
    VMR_LOG_WARNING("the device id service refused the request");
    reportFailure();
    return;
  }
  imei_ = reply["aimei"].get<std::string>();
  const auto status = platform::Keychain::setString(kKeychainService, kKeychainAccount, imei_);
  if (status != platform::Keychain::Status::Success)
    VMR_LOG(std::string("device id not kept: ") + platform::Keychain::statusText(status));
  reportSuccess();
}

void SSJQManager::didFailWithError(platform::net::URLConnection&, const platform::net::NetError& error) {
  connection_.reset();
  VMR_LOG_WARNING("device id request failed: " + std::to_string(error.code));
  reportFailure();
}

// The delegate may release this client while it is told: it stays alive
// until the report returns.
void SSJQManager::reportSuccess() {
  auto self = shared_from_this();
  if (auto target = delegate()) target->onRequestDeviceIdSuccess(*this, imei_);
}

void SSJQManager::reportFailure() {
  auto self = shared_from_this();
  if (auto target = delegate()) target->onRequestDeviceIdFail(*this);
}
