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
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

class SdkServer {
 public:
  static constexpr const char* kEnvironments[4] = {"prd", "stg1", "stg2", "uat"};
  static const std::vector<std::string>& actionNames();

  // Its routes stay on the LocalServer after it is gone, answering as it last did.
  explicit SdkServer(LocalServer& server);
  SdkServer(const SdkServer&) = delete;
  SdkServer& operator=(const SdkServer&) = delete;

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
  std::string configurationXml() const { return configurationXml(server_.baseUrl()); }
  static std::string configurationXml(const std::string& baseUrl);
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
  // What the routes answer, shared with them.
  struct State {
    std::mutex mutex;
    std::optional<Reply> configReply;
    std::map<std::string, Handler> handlers;
    Json isOpen = "true";
    std::string disasterXml;
    Json genericConfig = Json::object();
  };
  static Reply answer(State& state, const std::string& action, const RecordedRequest& request);

  LocalServer& server_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace standin
