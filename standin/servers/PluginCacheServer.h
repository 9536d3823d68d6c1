#pragma once
// The plug-in web cache's side of the local stand-in servers, registered on a
// LocalServer: the manifest endpoint (POST of a JSON version request, JSON
// answer {"resultCode", "data"}), a static host of each published version's
// zip packages, and the plug-in's live site (the pages the cache keeps).
//
//   PluginCacheServer plugins(*server);
//   PluginRelease release{"p1", 3};
//   release.files["/index.html"] = {"<html>...</html>"};
//   plugins.publish(release);
//   ... enable "p1" for plugins.siteUrl("p1") with plugins.manifestUrl() ...
//
// A version request for the published version is answered with the entry's
// "resultCode" 20; one from the release's incremental base gets an increment
// of the changed files; any other gets the complete set. Answers are gzipped
// when the request accepts it. Everything is answered from memory and is
// safe to change while the server runs.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

struct PluginFile {
  std::string content;     // as stored (ciphertext for an encrypted file)
  bool encrypted = false;  // what the content tree says
};

struct PluginRelease {
  std::string pluginId;
  int version = 1;
  // Resource path ("/css/main.css") -> file.
  std::map<std::string, PluginFile> files;
  // The files go into this many zip packages (at least 1).
  int packages = 1;
  // A request from this installed version gets an increment: one package
  // with only the `changed` paths, marked "incremental".
  std::optional<int> incrementalFrom;
  std::set<std::string> changed;
};

class PluginCacheServer {
 public:
  explicit PluginCacheServer(LocalServer& server, const std::string& manifestPath = "/tsrmf/manifest");

  // Publishes (replacing the plug-in's earlier release); returns the entry a
  // first install gets.
  Json publish(const PluginRelease& release);
  // The entry the endpoint answers for a request from `installedVersion`.
  Json entryFor(const std::string& pluginId, const std::string& installedVersion) const;
  // Answers with this entry for the plug-in, whatever is published (null restores).
  void setEntryOverride(const std::string& pluginId, std::optional<Json> entry);
  // Answers with this whole body (null restores).
  void setAnswerOverride(std::optional<Json> answer);

  // Version answers (or package downloads) wait at this gate of the server
  // until LocalServer::openGate; empty: no gate.
  void setVersionGate(const std::string& gate);
  void setPackageGate(const std::string& gate);

  std::string manifestUrl() const;
  // The live site of the plug-in: the domain a page of it is loaded under.
  std::string siteUrl(const std::string& pluginId) const;
  std::string packageUrl(const std::string& pluginId, int version, const std::string& name) const;
  // The path part of the above, as the server records it.
  static std::string sitePath(const std::string& pluginId, const std::string& resource);

  // Version requests received, their bodies in order.
  std::vector<Json> versionRequests() const;

  // The content tree of a set of files ({"name", "checksum", "encrypted"}
  // nodes inside {"name", "children"} folders).
  static Json contentTree(const std::map<std::string, PluginFile>& files);

 private:
  struct Package {
    std::string name;
    std::string bytes;
  };
  struct Published {
    PluginRelease release;
    std::vector<Package> full;
    std::optional<Package> increment;
  };
  struct State {
    mutable std::mutex mutex;
    std::string base;
    std::map<std::string, Published> releases;
    std::map<std::string, Json> entryOverrides;
    std::optional<Json> answerOverride;
    std::vector<Json> requests;
    std::string versionGate;
    std::string packageGate;
  };

  static Json makeEntry(const State& state, const Published& published, bool incremental);
  static Json entryLocked(const State& state, const std::string& pluginId, const std::string& installedVersion);
  static Reply answer(State& state, const RecordedRequest& request);

  std::shared_ptr<State> state_;
  std::string manifestPath_;
};

}  // namespace standin
