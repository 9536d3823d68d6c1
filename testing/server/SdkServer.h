#pragma once
// The plug-in SDK's side of the local stand-in servers, registered on a
// LocalServer:
//
// - the request configuration, answered to a POST at
//   <config host>sdkcfg/vmrc/VelmoraRequestConfig.xml, where the production
//   host is <base>/prd/ and the test host <base>/test/; it lists, for each
//   environment, the server "main" at <base>/<env> (env prd, stg1, stg2, uat)
//   and the 16 actions at /sdk/<action name> (the manifest at /tsrmf/manifest);
// - every action at every environment: by default {"code": "0", "body": {}};
//   "isOpen" answers {"code": "0", "body": {"isOpen": <setIsOpen>}},
//   "velmora_config_ios" the `Velmora` XML of setDisasterXml, "getGenericCfg"
//   {"code": "0", "body": <setGenericConfig>}; the encrypted user principal
//   and the login page are answered by SdkPrincipalServer when one is added.
//
// Any action may be given its own handler (a failure, a wrong envelope, a
// wait at a gate of the LocalServer); every request is recorded by the
// LocalServer. Safe to change while the server runs.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "testing/server/LocalServer.h"

namespace platform::testing {

class SdkServer {
 public:
  static constexpr const char* kEnvironments[4] = {"prd", "stg1", "stg2", "uat"};
  static const std::vector<std::string>& actionNames();

  explicit SdkServer(LocalServer& server);

  // Hosts of the configuration download, ending in "/".
  std::string productionConfigHost() const { return server_.baseUrl() + "/prd/"; }
  std::string testConfigHost() const { return server_.baseUrl() + "/test/"; }
  // The path of the configuration under a configuration host ("/prd/sdkcfg/...").
  static std::string configPath(const std::string& stage);
  // The base URL of an environment's server and the path of an action on it.
  std::string environmentBase(const std::string& env) const { return server_.baseUrl() + "/" + env; }
  static std::string actionPath(const std::string& env, const std::string& action);
  std::string actionUrl(const std::string& env, const std::string& action) const {
    return server_.baseUrl() + actionPath(env, action);
  }

  // The configuration this server answers (its own addresses).
  std::string configurationXml() const;
  // Answer the configuration download with this reply instead (nothing restores).
  void setConfigurationReply(std::optional<Reply> reply);

  // One action's own handler at every environment (nothing restores the built-in answer).
  void setActionHandler(const std::string& action, std::optional<Handler> handler);
  void setIsOpen(Json value);
  void setDisasterXml(std::string xml);
  void setGenericConfig(Json body);

  // Requests received for an action, at any environment, in order.
  std::vector<RecordedRequest> requestsFor(const std::string& action) const;
  // Requests for the configuration.
  std::vector<RecordedRequest> configRequests() const;

  LocalServer& server() { return server_; }

 private:
  Reply answer(const std::string& action, const RecordedRequest& request);

  LocalServer& server_;
  mutable std::mutex mutex_;
  std::optional<Reply> configReply_;
  std::map<std::string, Handler> handlers_;
  Json isOpen_ = "true";
  std::string disasterXml_;
  Json genericConfig_ = Json::object();
};

}  // namespace platform::testing
