#pragma once
// The plug-in center's side of the local stand-in servers, on an SdkServer
// and its LocalServer:
//
// - the plug-in list (action "getPluginList") and the app list (action
//   "getAppLoadingList"): {"code": "0", "body": {"data": [...],
//   "dataVersion": "..."}} once a list is set ({"code": "0", "body": {}}
//   before);
// - the operation tile's base data (action "getOperationMagnet"):
//   {"code": "0", "body": {"resourceBaseURL", "startTime", "endTime"}}, the
//   base URL on this server (operationBaseUrl(), without a trailing "/")
//   unless another is set;
// - the operation package under that base: "manifest.json" ({"md5", "name"},
//   plain JSON) and the zip under its name (made with ZipPackage);
// - the live content of plug-ins at contentUrl(id): {"code": "0", "body":
//   [<content>]} once content is set for the id (404 before).
//
// Any of the answers may be replaced by a reply of the test's (an error
// code, a body that is no JSON, an HTTP failure). Safe to change while the
// server runs; the routes stay on the server after this object is gone.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/SdkServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

class PluginCenterServer {
 public:
  static constexpr const char* kPluginListAction = "getPluginList";
  static constexpr const char* kAppListAction = "getAppLoadingList";
  static constexpr const char* kOperationAction = "getOperationMagnet";

  explicit PluginCenterServer(SdkServer& sdk);
  PluginCenterServer(const PluginCenterServer&) = delete;
  PluginCenterServer& operator=(const PluginCenterServer&) = delete;

  // ---- catalogues
  void setPluginList(Json data, std::string dataVersion);
  void setAppList(Json data, std::string dataVersion);
  // Answer the action with this reply instead (nothing: the list again).
  void setPluginListReply(std::optional<Reply> reply);
  void setAppListReply(std::optional<Reply> reply);

  // ---- the operation tile
  std::string operationBaseUrl() const { return server_.url("/operation"); }
  // The base data; an empty base URL means operationBaseUrl().
  void setOperationWindow(std::string startTime, std::string endTime, std::string resourceBaseURL = "");
  void setOperationReply(std::optional<Reply> reply);
  // The package under `name`, announced by the manifest with its MD5 (or the given one).
  void setOperationPackage(std::string name, std::string zipBytes, std::optional<std::string> md5 = std::nullopt);
  // Answer "manifest.json" with this reply instead (nothing: the package's manifest).
  void setManifestReply(std::optional<Reply> reply);

  // ---- live content
  std::string contentUrl(const std::string& pluginUid) const { return server_.url("/content/" + pluginUid); }
  void setContent(const std::string& pluginUid, Json content);
  void setContentReply(const std::string& pluginUid, std::optional<Reply> reply);

  // Requests received.
  LocalServer& server() { return server_; }

  std::vector<RecordedRequest> pluginListRequests() const { return sdk_.requestsFor(kPluginListAction); }
  std::vector<RecordedRequest> appListRequests() const { return sdk_.requestsFor(kAppListAction); }
  std::vector<RecordedRequest> operationRequests() const { return sdk_.requestsFor(kOperationAction); }
  std::vector<RecordedRequest> packageRequests() const;  // manifest and package
  std::vector<RecordedRequest> contentRequests(const std::string& pluginUid) const {
    return server_.requestsTo("/content/" + pluginUid);
  }

 private:
  struct List {
    std::optional<Json> data;
    std::string dataVersion;
    std::optional<Reply> reply;
  };
  struct State {
    std::mutex mutex;
    List plugins;
    List apps;
    std::string startTime, endTime, resourceBaseURL;
    std::optional<Reply> operationReply;
    std::string packageName, packageBytes, packageMd5;
    std::optional<Reply> manifestReply;
    std::map<std::string, Json> contents;
    std::map<std::string, Reply> contentReplies;
  };
  static Reply listReply(State& state, List State::*list);

  SdkServer& sdk_;
  LocalServer& server_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace standin
