#pragma once
// The face check's one settings object: the service environment of its own
// requests, the dictionary of extra request-head values (with the service
// address under "url"), and the host's identifiers. The host fills it
// through JQFaceCheck's two class methods; nothing is stored on disk.
//
// Environments: 1 production ("JQEnvironment_Prd"), 2 staging
// ("JQEnvironment_Stg"), 0 not set. Created once behind share() (a test
// reset drops it); used on the main queue.
//
// Uploads go only to the face service's own hosts: the host of `url` and
// the hosts the application lists (setServiceHosts). isAllowedUploadURL
// answers whether a URL is https with a host on that list, exactly,
// ignoring case.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

class JQFaceSetting {
 public:
  static std::shared_ptr<JQFaceSetting> share();

  void setEnvironmentWithDict(const platform::Json& dict);
  void setEnvironment(long environment, const std::string& uuid, const std::string& appKey, const std::string& systemId);

  long environment() const { return environment_; }
  const platform::Json& environmentDict() const { return environmentDict_; }
  // The "url" text of the dictionary; nothing without one.
  std::optional<std::string> url() const;
  const std::string& uuid() const { return uuid_; }
  const std::string& appKey() const { return appKey_; }
  const std::string& subSystemId() const { return subSystemId_; }

  // The hosts the application's settings list for the face service.
  void setServiceHosts(std::vector<std::string> hosts) { serviceHosts_ = std::move(hosts); }
  const std::vector<std::string>& serviceHosts() const { return serviceHosts_; }
  bool isAllowedUploadURL(const std::string& url) const;

 private:
  long environment_ = 0;
  platform::Json environmentDict_;  // null until given
  std::string uuid_, appKey_, subSystemId_;
  std::vector<std::string> serviceHosts_;
};
