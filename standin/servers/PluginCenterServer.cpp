/*
 * Answers the list, operation and content requests of a plug-in center from values that tests set
 * at any time. The constructor registers action handlers on the SdkServer and path routes on its
 * LocalServer; the setters only change the shared State, which each handler reads under its mutex.
 * In every handler a replacement reply is looked at first, then the stored data, then the answer
 * for nothing set.
 */
#include "standin/servers/PluginCenterServer.h"

#include <openssl/evp.h>

namespace standin {
using namespace ::platform;
namespace {

// Writes each digest byte as two lowercase digits, high half first, so 0xAF becomes "af"; the 16
// bytes of an MD5 give 32 characters.
std::string md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

// The code is the text "0", not a number.
Reply envelope(Json body) { return Reply::json(Json{{"code", "0"}, {"body", std::move(body)}}.dump()); }

}  // namespace

PluginCenterServer::PluginCenterServer(SdkServer& sdk) : sdk_(sdk), server_(sdk.server()) {
  // The handlers capture this shared pointer by value and not `this`, which keeps the state alive
  // for routes that outlast the object.
  auto state = state_;
  sdk_.setActionHandler(kPluginListAction, [state](const RecordedRequest&) { return listReply(*state, &State::plugins); });
  sdk_.setActionHandler(kAppListAction, [state](const RecordedRequest&) { return listReply(*state, &State::apps); });
  // Worked out once here, because calling operationBaseUrl() inside the handler would need this
  // object to still exist.
  const std::string base = operationBaseUrl();
  sdk_.setActionHandler(kOperationAction, [state, base](const RecordedRequest&) {
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->operationReply) return *state->operationReply;
    return envelope({{"resourceBaseURL", state->resourceBaseURL.empty() ? base : state->resourceBaseURL},
                     {"startTime", state->startTime},
                     {"endTime", state->endTime}});
  });
  server_.handlePrefix("", "/operation/", [state](const RecordedRequest& request) {
    std::lock_guard<std::mutex> lock(state->mutex);
    const std::string name = request.path.substr(std::string("/operation/").size());
    if (name == "manifest.json") {
      // Comes before the package check, so a replacement manifest is served even when no package
      // was set.
      if (state->manifestReply) return *state->manifestReply;
      if (state->packageName.empty()) return Reply::statusOnly(404);
      return Reply::json(Json{{"md5", state->packageMd5}, {"name", state->packageName}}.dump());
    }
    // Without the check for an empty name, a request for just "/operation/" would match the unset
    // package and get a 200 with no bytes.
    if (!state->packageName.empty() && name == state->packageName)
      return Reply::bytes(state->packageBytes, "application/zip");
    return Reply::statusOnly(404);
  });
  server_.handlePrefix("", "/content/", [state](const RecordedRequest& request) {
    std::lock_guard<std::mutex> lock(state->mutex);
    const std::string id = request.path.substr(std::string("/content/").size());
    if (auto it = state->contentReplies.find(id); it != state->contentReplies.end()) return it->second;
    auto it = state->contents.find(id);
    if (it == state->contents.end()) return Reply::statusOnly(404);
    // The body is an array holding the one content object, unlike the object bodies of the other
    // answers.
    return envelope(Json::array({it->second}));
  });
}

// The member pointer picks the plug-in or the app list, so both actions follow the same rules. The
// reply is copied out while the lock is held.
Reply PluginCenterServer::listReply(State& state, List State::*list) {
  std::lock_guard<std::mutex> lock(state.mutex);
  const List& answer = state.*list;
  if (answer.reply) return *answer.reply;
  if (!answer.data) return envelope(Json::object());
  return envelope({{"data", *answer.data}, {"dataVersion", answer.dataVersion}});
}

// A replacement reply set earlier stays in force; the new data shows only once that reply is
// cleared.
void PluginCenterServer::setPluginList(Json data, std::string dataVersion) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->plugins.data = std::move(data);
  state_->plugins.dataVersion = std::move(dataVersion);
}

void PluginCenterServer::setAppList(Json data, std::string dataVersion) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->apps.data = std::move(data);
  state_->apps.dataVersion = std::move(dataVersion);
}

void PluginCenterServer::setPluginListReply(std::optional<Reply> reply) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->plugins.reply = std::move(reply);
}

void PluginCenterServer::setAppListReply(std::optional<Reply> reply) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->apps.reply = std::move(reply);
}

// All three values change together, so leaving out the base URL drops one set before and returns
// to this server's own.
void PluginCenterServer::setOperationWindow(std::string startTime, std::string endTime, std::string resourceBaseURL) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->startTime = std::move(startTime);
  state_->endTime = std::move(endTime);
  state_->resourceBaseURL = std::move(resourceBaseURL);
}

void PluginCenterServer::setOperationReply(std::optional<Reply> reply) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->operationReply = std::move(reply);
}

void PluginCenterServer::setOperationPackage(std::string name, std::string zipBytes, std::optional<std::string> md5) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // The digest has to be taken before zipBytes is moved away below. A given MD5 is announced as it
  // stands, without comparing it to the bytes.
  state_->packageMd5 = md5 ? *md5 : md5Hex(zipBytes);
  state_->packageName = std::move(name);
  state_->packageBytes = std::move(zipBytes);
}

void PluginCenterServer::setManifestReply(std::optional<Reply> reply) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->manifestReply = std::move(reply);
}

void PluginCenterServer::setContent(const std::string& pluginUid, Json content) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->contents[pluginUid] = std::move(content);
}

// Takes precedence over setContent() for the same id and works without any content set; clearing
// it brings the stored content back, or the 404.
void PluginCenterServer::setContentReply(const std::string& pluginUid, std::optional<Reply> reply) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (reply)
    state_->contentReplies[pluginUid] = std::move(*reply);
  else
    state_->contentReplies.erase(pluginUid);
}

std::vector<RecordedRequest> PluginCenterServer::packageRequests() const {
  std::vector<RecordedRequest> found;
  // rfind with position 0 can match only at the start of the path, so this is a prefix test.
  // Requests that ended in 404 are not filtered out by status.
  for (const auto& request : server_.requests())
    if (request.path.rfind("/operation/", 0) == 0) found.push_back(request);
  return found;
}

}  // namespace standin
