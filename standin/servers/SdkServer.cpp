/*
 * Serves the SDK's configuration and its actions for each environment on a LocalServer. The action
 * list and the environment list drive both the registered routes and the generated configuration
 * XML, so the addresses a client reads there are the ones answered here. Replies come from a state
 * block with its own mutex; the handlers capture that block instead of the object, and the setters
 * change it between requests.
 */
#include "standin/servers/SdkServer.h"

namespace standin {
using namespace ::platform;

// Built once at the first call, so the returned reference stays valid. A name added here gets its
// routes and its configuration entry together.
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

// The manifest has a path of its own: "prd" with "isOpen" gives /prd/sdk/isOpen, with
// "getNewWebCacheManifest" it gives /prd/tsrmf/manifest.
std::string SdkServer::actionPath(const std::string& env, const std::string& action) {
  return "/" + env + (action == "getNewWebCacheManifest" ? "/tsrmf/manifest" : "/sdk/" + action);
}

SdkServer::SdkServer(LocalServer& server) : server_(server) {
  state_->disasterXml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><config><Velmora><forbiddenSdkList><version>0.0.1</version>"
      "</forbiddenSdkList><appList><app><appId>none</appId><appIsOpen>true</appIsOpen><appForbiddenSdkList>"
      "<version>0.0.1</version></appForbiddenSdkList></app></appList></Velmora></config>";
  // Read once and copied into the handlers, so the server's address must be settled before this
  // object is constructed.
  const std::string base = server_.baseUrl();
  for (const char* stage : {"prd", "test"}) {
    server_.handle("POST", configPath(stage), [state = state_, base](const RecordedRequest&) {
      std::lock_guard<std::mutex> lock(state->mutex);
      // A reply set by setConfigurationReply() takes the place of the generated XML for both
      // stages; it is copied while the lock is held.
      if (state->configReply) return *state->configReply;
      return Reply::bytes(configurationXml(base), "text/xml; charset=utf-8");
    });
  }
  for (const char* env : kEnvironments)
    for (const auto& action : actionNames())
      server_.handle(actionPath(env, action), [state = state_, action](const RecordedRequest& request) {
        return answer(*state, action, request);
      });
}

std::string SdkServer::configurationXml(const std::string& baseUrl) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelmoraRequestConfig>\n  <host>\n";
  for (const char* env : kEnvironments)
    xml += std::string("    <") + env + "><main>" + baseUrl + "/" + env + "</main></" + env + ">\n";
  xml += "  </host>\n  <action>\n";
  for (const auto& action : actionNames()) {
    // An empty environment gives "//sdk/isOpen", and dropping one slash leaves "/sdk/isOpen".
    // Appended to an environment's main address, that is the registered path again.
    const std::string path = actionPath("", action).substr(1);  // without the environment
    xml += "    <" + action + "><action>" + path + "</action><host>main</host></" + action + ">\n";
  }
  xml += "  </action>\n</VelmoraRequestConfig>\n";
  return xml;
}

// Passing nullopt brings the generated configuration back.
void SdkServer::setConfigurationReply(std::optional<Reply> reply) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->configReply = std::move(reply);
}

// Replaces an earlier handler for the action, and nullopt restores the default reply. The action
// has to be one of actionNames() to have a route that leads here, and the handler serves it in
// each environment.
void SdkServer::setActionHandler(const std::string& action, std::optional<Handler> handler) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (handler)
    state_->handlers[action] = std::move(*handler);
  else
    state_->handlers.erase(action);
}

void SdkServer::setIsOpen(Json value) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->isOpen = std::move(value);
}

void SdkServer::setDisasterXml(std::string xml) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->disasterXml = std::move(xml);
}

void SdkServer::setGenericConfig(Json body) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->genericConfig = std::move(body);
}

// Copies what it needs under the lock and runs the handler after releasing it. A handler can
// therefore take locks of its own or call the setters, which lock the same non-recursive mutex,
// and a slow one does not hold up other requests.
Reply SdkServer::answer(State& state, const std::string& action, const RecordedRequest& request) {
  Handler handler;
  Json reply;
  std::string xml;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (auto it = state.handlers.find(action); it != state.handlers.end()) handler = it->second;
    if (action == "isOpen") {
      reply = {{"code", "0"}, {"body", {{"isOpen", state.isOpen}}}};
    } else if (action == "getGenericCfg") {
      reply = {{"code", "0"}, {"body", state.genericConfig}};
    } else {
      // Any other action without a handler still succeeds, with {"code":"0","body":{}}.
      reply = {{"code", "0"}, {"body", Json::object()}};
    }
    xml = state.disasterXml;
  }
  // A handler comes before the built-in replies, those for "isOpen" and the XML action included.
  if (handler) return handler(request);
  if (action == "velmora_config_ios") return Reply::bytes(xml, "text/xml; charset=utf-8");
  return Reply::json(reply.dump());
}

// Collects the action's requests over the environments, in the order of the server's log.
std::vector<RecordedRequest> SdkServer::requestsFor(const std::string& action) const {
  std::vector<RecordedRequest> found;
  for (const auto& request : server_.requests())
    for (const char* env : kEnvironments)
      if (request.path == actionPath(env, action)) found.push_back(request);
  return found;
}

// Requests for both stages are merged in log order; the path of each entry tells them apart.
std::vector<RecordedRequest> SdkServer::configRequests() const {
  std::vector<RecordedRequest> found;
  for (const auto& request : server_.requests())
    if (request.path == configPath("prd") || request.path == configPath("test")) found.push_back(request);
  return found;
}

}  // namespace standin
