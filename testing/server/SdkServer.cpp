/*
 * Answers the SDK's configuration and action requests on top of a LocalServer. The constructor
 * registers the configuration path of each stage and the path of each action in each environment;
 * action requests all end in answer(), which prefers a handler set by a test over the default
 * reply. The configuration XML is generated from the same names and paths as the routes, so the
 * two agree. mutex_ guards the replies and handlers that tests change while requests come in.
 */
#include "testing/server/SdkServer.h"

namespace platform::testing {

// Routes and configuration XML are both built from this list, so a name added here gets both.
const std::vector<std::string>& SdkServer::actionNames() {
  static const std::vector<std::string> names = {
      "getAppLoadingList", "getBlueOperationMsg", "getGenericCfg",  "pullMsg",
      "getPluginList",     "isOpen",              "velmora_config_ios", "getuserInfo_center",
      "getVoiceCommandMapperList", "ruqUpgrade", "ruqLogin",       "msp",
      "getOperationMagnet", "getuserprincipalbysign", "getSdkOperateBanner", "getNewWebCacheManifest",
  };
  return names;
}

std::string SdkServer::configPath(const std::string& stage) { return "/" + stage + "/sdkcfg/vmrc/VelmoraRequestConfig.xml"; }

std::string SdkServer::actionPath(const std::string& env, const std::string& action) {
  // The manifest has a path of its own; the others follow a pattern, such as "/prd/sdk/isOpen" for
  // env "prd".
  return "/" + env + (action == "getNewWebCacheManifest" ? "/tsrmf/manifest" : "/sdk/" + action);
}

SdkServer::SdkServer(LocalServer& server) : server_(server) {
  // The default answer to velmora_config_ios until setDisasterXml() replaces it.
  disasterXml_ =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><config><Velmora><forbiddenSdkList><version>0.0.1</version>"
      "</forbiddenSdkList><appList><app><appId>none</appId><appIsOpen>true</appIsOpen><appForbiddenSdkList>"
      "<version>0.0.1</version></appForbiddenSdkList></app></appList></Velmora></config>";
  for (const char* stage : {"prd", "test"}) {
    // The handlers keep this object's address, so it has to live as long as the server may call
    // them.
    server_.handle("POST", configPath(stage), [this](const RecordedRequest&) {
      std::lock_guard<std::mutex> lock(mutex_);
      // A reply set by a test takes the place of the generated XML until it is reset with nullopt.
      if (configReply_) return *configReply_;
      return Reply::bytes(configurationXml(), "text/xml; charset=utf-8");
    });
  }
  for (const char* env : kEnvironments)
    for (const auto& action : actionNames())
      server_.handle(actionPath(env, action),
                     [this, action](const RecordedRequest& request) { return answer(action, request); });
}

std::string SdkServer::configurationXml() const {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelmoraRequestConfig>\n  <host>\n";
  for (const char* env : kEnvironments)
    xml += std::string("    <") + env + "><main>" + environmentBase(env) + "</main></" + env + ">\n";
  xml += "  </host>\n  <action>\n";
  for (const auto& action : actionNames()) {
    // An empty environment gives "//sdk/isOpen"; dropping the first slash leaves "/sdk/isOpen", to
    // be joined to an environment's base address.
    const std::string path = actionPath("", action).substr(1);  // without the environment
    xml += "    <" + action + "><action>" + path + "</action><host>main</host></" + action + ">\n";
  }
  xml += "  </action>\n</VelmoraRequestConfig>\n";
  return xml;
}

void SdkServer::setConfigurationReply(std::optional<Reply> reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  configReply_ = std::move(reply);
}

void SdkServer::setActionHandler(const std::string& action, std::optional<Handler> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  // nullopt removes the handler, and the action goes back to its default reply.
  if (handler)
    handlers_[action] = std::move(*handler);
  else
    handlers_.erase(action);
}

void SdkServer::setIsOpen(Json value) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Taken as any JSON value and sent unchanged, so tests can also try unusual types.
  isOpen_ = std::move(value);
}

void SdkServer::setDisasterXml(std::string xml) {
  std::lock_guard<std::mutex> lock(mutex_);
  disasterXml_ = std::move(xml);
}

void SdkServer::setGenericConfig(Json body) {
  std::lock_guard<std::mutex> lock(mutex_);
  genericConfig_ = std::move(body);
}

// Copies what it needs under the lock and replies after releasing it.
Reply SdkServer::answer(const std::string& action, const RecordedRequest& request) {
  Handler handler;
  Json reply;
  std::string xml;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = handlers_.find(action); it != handlers_.end()) handler = it->second;
    if (action == "isOpen") {
      reply = {{"code", "0"}, {"body", {{"isOpen", isOpen_}}}};
    } else if (action == "getGenericCfg") {
      reply = {{"code", "0"}, {"body", genericConfig_}};
    } else {
      // Actions without a reply of their own report success with an empty body.
      reply = {{"code", "0"}, {"body", Json::object()}};
    }
    xml = disasterXml_;
  }
  // Called without the lock, so a handler may use this server's setters without blocking itself.
  if (handler) return handler(request);
  if (action == "velmora_config_ios") return Reply::bytes(xml, "text/xml; charset=utf-8");
  return Reply::json(reply.dump());
}

// Picks the action's requests out of the LocalServer's record, whatever their environment, in the
// order recorded there.
std::vector<RecordedRequest> SdkServer::requestsFor(const std::string& action) const {
  std::vector<RecordedRequest> found;
  for (const auto& request : server_.requests())
    for (const char* env : kEnvironments)
      if (request.path == actionPath(env, action)) found.push_back(request);
  return found;
}

std::vector<RecordedRequest> SdkServer::configRequests() const {
  std::vector<RecordedRequest> found;
  // Matches on the path alone, for both stages.
  for (const auto& request : server_.requests())
    if (request.path == configPath("prd") || request.path == configPath("test")) found.push_back(request);
  return found;
}

}  // namespace platform::testing
