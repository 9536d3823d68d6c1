#pragma once
// The module's settings: the address of the app-management server, and the
// identities of the device, the host app and its user that the catalogue
// request sends (each empty when the host lacks it). Main thread.
#include <memory>
#include <string>

struct JQHostIdentity {
  std::string deviceId;
  std::string deviceType;
  std::string appVersion;
  std::string sdkVersion;
  std::string osVersion;
  std::string userId;
  std::string appId;
  std::string fromAppId;
  std::string ruqPartyNo;
  std::string clientNo;
};

class JQShareSettings {
 public:
  static constexpr const char* kDefaultServerAddress = "https://apps.agent-app.example";

  static std::shared_ptr<JQShareSettings> shared();

  const std::string& serverAddress() const { return serverAddress_; }
  // Only an http or https URL is taken (false, and the address kept, for
  // anything else).
  bool setServerAddress(const std::string& address);
  const JQHostIdentity& hostIdentity() const { return identity_; }
  void setHostIdentity(JQHostIdentity identity) { identity_ = std::move(identity); }

 private:
  std::string serverAddress_ = kDefaultServerAddress;
  JQHostIdentity identity_;
};
