#pragma once
// The outside device-id service on a LocalServer: GET "<prefix>/v1/getAimei"
// answers {"status", "aimei", "msg"}. By default "status" is "0" and "aimei"
// the identifier set (a fixed sample); a test can make it answer a failure
// status with its "msg", or a reply that is no JSON. The prefix lets one
// server stand for both the production and the test endpoint. Thread-safe.
#include <mutex>
#include <string>

#include "standin/servers/LocalServer.h"

namespace standin {

class DeviceIdServer {
 public:
  static constexpr const char* kPath = "/v1/getAimei";
  static constexpr const char* kSampleIdentifier = "860000011112222";

  explicit DeviceIdServer(LocalServer& server, const std::string& prefix = "");

  // "scheme://host:port" + prefix: the endpoint a client is given.
  std::string endpoint() const;
  void setIdentifier(std::string identifier);
  // A reply whose "status" is not "0" (or, with `json` false, a text that is no JSON).
  void setFailure(std::string status, std::string message, bool json = true);
  void setSuccess();
  // Replies wait at this gate of the server until it opens ("" answers at once).
  void setGate(std::string gate);
  std::size_t requestCount() const;

 private:
  Reply answer();

  LocalServer& server_;
  std::string prefix_;
  mutable std::mutex mutex_;
  std::string identifier_ = kSampleIdentifier;
  std::string status_ = "0";
  std::string message_;
  bool json_ = true;
  std::string gate_;
};

}  // namespace standin
