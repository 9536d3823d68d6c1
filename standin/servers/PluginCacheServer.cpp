/*
 * Turns published releases into zip packages and manifest entries, and serves both, along with the
 * unpacked files, through routes on a LocalServer. publish() builds the packages and stores them
 * with the release; the manifest route goes through answer() and entryLocked() to makeEntry(),
 * whose URIs lead back to the package route. The routes and this object share one State guarded by
 * its mutex. The routes hold it only weakly, so they answer 503 once this object is gone.
 */
#include "standin/servers/PluginCacheServer.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "standin/servers/ZipPackage.h"

namespace standin {
using namespace ::platform;
namespace {

// Removes one slash at most, so "/css/main.css" becomes "css/main.css", the form used for zip
// entry names and for splitting into tree nodes.
std::string withoutLeadingSlash(const std::string& path) {
  return !path.empty() && path.front() == '/' ? path.substr(1) : path;
}

// The first matching ending wins; a path with none of them is served as plain bytes.
std::string mimeFor(const std::string& path) {
  static const std::pair<const char*, const char*> types[] = {
      {".html", "text/html"}, {".htm", "text/html"},  {".js", "application/javascript"},
      {".css", "text/css"},   {".png", "image/png"},  {".PNG", "image/png"},
      {".jpg", "image/jpeg"}, {".gif", "image/gif"},  {".svg", "image/svg+xml"},
  };
  for (const auto& [ending, type] : types) {
    if (text::hasSuffix(path, ending)) return type;
  }
  return "application/octet-stream";
}

// One path segment while the tree is built. A set `file` marks a leaf; it points into the caller's
// map, so the tree must not outlive that map.
struct Node {
  std::map<std::string, Node> children;
  const PluginFile* file = nullptr;
};

// Walks depth first, with siblings in name order because the map is sorted. A folder without
// children gives an empty array.
Json toTree(const Node& folder) {
  Json nodes = Json::array();
  for (const auto& [name, node] : folder.children) {
    if (node.file) {
      nodes.push_back({{"name", name},
                       {"checksum", pluginCacheChecksum(node.file->content)},
                       {"encrypted", node.file->encrypted}});
    } else {
      nodes.push_back({{"name", name}, {"children", toTree(node)}});
    }
  }
  return nodes;
}

}  // namespace

PluginCacheServer::PluginCacheServer(LocalServer& server, const std::string& manifestPath)
    : state_(std::make_shared<State>()), manifestPath_(manifestPath) {
  // Set before any route is registered and not changed later, which is why the URL methods read it
  // without the lock.
  state_->base = server.baseUrl();
  std::weak_ptr<State> weak = state_;
  server.handle("POST", manifestPath, [weak](const RecordedRequest& request) {
    auto state = weak.lock();
    return state ? answer(*state, request) : Reply::statusOnly(503);
  });
  server.handlePrefix("GET", "/plugin-packages/", [weak](const RecordedRequest& request) {
    auto state = weak.lock();
    if (!state) return Reply::statusOnly(503);
    // /plugin-packages/<id>/<version>/<name>
    const auto parts = text::split(request.path, "/");
    // The leading slash yields an empty first part: "/plugin-packages/p1/3/p1-3-1.zip" splits into
    // "", "plugin-packages", "p1", "3" and "p1-3-1.zip".
    if (parts.size() != 5) return Reply::statusOnly(404);
    std::lock_guard<std::mutex> lock(state->mutex);
    auto it = state->releases.find(parts[2]);
    // Only the current release is kept per plug-in, so package URLs of a replaced version turn
    // into 404. The version is compared as text, so "03" does not match 3.
    if (it == state->releases.end() || std::to_string(it->second.release.version) != parts[3])
      return Reply::statusOnly(404);
    std::optional<Reply> reply;
    for (const auto& package : it->second.full) {
      if (package.name == parts[4]) reply = Reply::bytes(package.bytes, "application/zip");
    }
    if (it->second.increment && it->second.increment->name == parts[4])
      reply = Reply::bytes(it->second.increment->bytes, "application/octet-stream");
    if (!reply) return Reply::statusOnly(404);
    // Only a package that was found waits at the gate; the 404 and 503 replies go out at once.
    reply->gate = state->packageGate;
    return *reply;
  });
  server.handlePrefix("GET", "/site/", [weak](const RecordedRequest& request) {
    auto state = weak.lock();
    if (!state) return Reply::statusOnly(503);
    // /site/<id>/<resource path>
    const std::string rest = request.path.substr(6);
    const auto slash = rest.find('/');
    if (slash == std::string::npos) return Reply::statusOnly(404);
    std::lock_guard<std::mutex> lock(state->mutex);
    auto it = state->releases.find(rest.substr(0, slash));
    if (it == state->releases.end()) return Reply::statusOnly(404);
    auto file = it->second.release.files.find(rest.substr(slash));
    if (file == it->second.release.files.end()) return Reply::statusOnly(404);
    Reply reply = Reply::bytes(file->second.content, mimeFor(file->first));
    return reply;
  });
}

Json PluginCacheServer::contentTree(const std::map<std::string, PluginFile>& files) {
  Node root;
  for (const auto& [path, file] : files) {
    Node* node = &root;
    // Indexing creates missing folders on the way down, so files of one folder end up under the
    // same node.
    for (const auto& part : text::split(withoutLeadingSlash(path), "/")) node = &node->children[part];
    node->file = &file;
  }
  return toTree(root);
}

// With `incremental` set, the published increment must exist, since it is dereferenced unchecked.
// "size" adds up the zip sizes, not those of the files inside. "content" describes the complete
// release even when only an increment is offered.
Json PluginCacheServer::makeEntry(const State& state, const Published& published, bool incremental) {
  const auto& release = published.release;
  Json files = Json::array();
  std::int64_t size = 0;
  auto add = [&](const Package& package) {
    files.push_back({{"uri", state.base + "/plugin-packages/" + release.pluginId + "/" +
                                 std::to_string(release.version) + "/" + package.name},
                     {"checksum", pluginCacheChecksum(package.bytes)},
                     {"size", package.bytes.size()}});
    size += static_cast<std::int64_t>(package.bytes.size());
  };
  if (incremental) {
    add(*published.increment);
  } else {
    for (const auto& package : published.full) add(package);
  }
  return {{"pluginId", release.pluginId},
          {"resultCode", 0},
          {"pluginVersion", release.version},
          {"pluginStructure",
           {{"files", files}, {"incremental", incremental}, {"size", size}, {"content", contentTree(release.files)}}}};
}

// Packs everything before taking the lock, so running requests wait only for the final swap and
// see either the old release or the new one.
Json PluginCacheServer::publish(const PluginRelease& release) {
  Published published;
  published.release = release;
  const int count = std::max(1, release.packages);
  std::vector<ZipPackage> zips(static_cast<std::size_t>(count));
  int index = 0;
  for (const auto& [path, file] : release.files) {
    // Deals the files out in turn, in path order: with three files and two packages, the first and
    // third go into package 1 and the second into package 2. More packages than files leaves some
    // zips without entries.
    zips[static_cast<std::size_t>(index++ % count)].addFile(withoutLeadingSlash(path), file.content);
  }
  for (int i = 0; i < count; ++i) {
    published.full.push_back({release.pluginId + "-" + std::to_string(release.version) + "-" + std::to_string(i + 1) +
                                  ".zip",
                              zips[static_cast<std::size_t>(i)].bytes()});
  }
  if (release.incrementalFrom) {
    ZipPackage increment;
    for (const auto& path : release.changed) {
      auto it = release.files.find(path);
      // A changed path that is not among the release's files is skipped; it has to match the key
      // exactly, leading slash included.
      if (it != release.files.end()) increment.addFile(withoutLeadingSlash(path), it->second.content);
    }
    // For "p1" going from 2 to 3 the name is "p1-2-to-3.zip", which cannot collide with a full
    // package such as "p1-3-1.zip".
    published.increment = Package{release.pluginId + "-" + std::to_string(*release.incrementalFrom) + "-to-" +
                                      std::to_string(release.version) + ".zip",
                                  increment.bytes()};
  }
  std::lock_guard<std::mutex> lock(state_->mutex);
  // The entry must be built before the move on the next line empties `published`.
  Json entry = makeEntry(*state_, published, false);
  state_->releases[release.pluginId] = std::move(published);
  return entry;
}

// The caller must already hold the state's mutex; locking here again would deadlock, as std::mutex
// is not recursive. An override comes first and works for a plug-in that was never published. Null
// means there is nothing to answer for this id.
Json PluginCacheServer::entryLocked(const State& state, const std::string& pluginId,
                                    const std::string& installedVersion) {
  auto overridden = state.entryOverrides.find(pluginId);
  if (overridden != state.entryOverrides.end()) return overridden->second;
  auto it = state.releases.find(pluginId);
  if (it == state.releases.end()) return nullptr;
  const auto& release = it->second.release;
  if (installedVersion == std::to_string(release.version))
    return {{"pluginId", pluginId}, {"resultCode", 20}, {"pluginVersion", release.version}};
  // With version 3 published and an increment from 2, "2" gets the increment, while "1" or an
  // empty version gets the full set.
  const bool incremental = release.incrementalFrom && std::to_string(*release.incrementalFrom) == installedVersion;
  return makeEntry(state, it->second, incremental);
}

Json PluginCacheServer::entryFor(const std::string& pluginId, const std::string& installedVersion) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return entryLocked(*state_, pluginId, installedVersion);
}

// Logs the request before anything else, as null when its body is no JSON object. Override and
// gate are copied under the same lock, so later setter calls do not affect those two for this
// request.
Reply PluginCacheServer::answer(State& state, const RecordedRequest& request) {
  auto body = value::parseJsonObject(request.body);
  Json answerBody;
  std::string gate;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.requests.push_back(body ? *body : Json(nullptr));
    if (state.answerOverride) answerBody = *state.answerOverride;
    gate = state.versionGate;
  }
  if (answerBody.is_null()) {
    // Checked only without an override, so an override also answers a malformed body. This reply
    // returns before the gzip and gate settings below.
    if (!body) return Reply::json(R"({"resultCode":400,"data":[]})", 400);
    Json data = Json::array();
    for (const Json& plugin : value::getArray(*body, "plugins")) {
      const std::string id = value::getText(plugin, "pluginId");
      // A version that is missing or sent as text counts as none installed and leads to the full
      // set.
      const Json* version = value::find(plugin, "pluginVersion");
      // Versions come as numbers: 3 (or 3.0) asks from "3".
      std::string installed = version && version->is_number() ? value::numberText(version->get<double>()) : "";
      Json entry;
      {
        // Locked anew for each plug-in, so a publish() in between can show up in the later entries
        // of the same answer.
        std::lock_guard<std::mutex> lock(state.mutex);
        entry = entryLocked(state, id, installed);
      }
      // Unknown plug-ins are left out of "data" rather than reported as errors.
      if (!entry.is_null()) data.push_back(entry);
    }
    answerBody = {{"resultCode", 0}, {"data", data}};
  }
  Reply reply = Reply::json(value::toJsonString(answerBody));
  if (text::containsIgnoreCase(request.header("Accept-Encoding"), "gzip")) reply.contentEncoding = "gzip";
  reply.gate = gate;
  return reply;
}

void PluginCacheServer::setEntryOverride(const std::string& pluginId, std::optional<Json> entry) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (entry)
    state_->entryOverrides[pluginId] = *entry;
  else
    state_->entryOverrides.erase(pluginId);
}

void PluginCacheServer::setAnswerOverride(std::optional<Json> answer) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->answerOverride = std::move(answer);
}

void PluginCacheServer::setVersionGate(const std::string& gate) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->versionGate = gate;
}

void PluginCacheServer::setPackageGate(const std::string& gate) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->packageGate = gate;
}

std::string PluginCacheServer::manifestUrl() const { return state_->base + manifestPath_; }

std::string PluginCacheServer::siteUrl(const std::string& pluginId) const {
  return state_->base + "/site/" + pluginId;
}

// Adds the slash only when needed: "a.css" and "/a.css" both give "/site/p1/a.css", and an empty
// resource gives "/site/p1".
std::string PluginCacheServer::sitePath(const std::string& pluginId, const std::string& resource) {
  return "/site/" + pluginId + (resource.empty() || resource.front() == '/' ? "" : "/") + resource;
}

// Must keep the same shape as the URIs written by makeEntry() and the parts the package route
// expects. It does not check that such a package exists.
std::string PluginCacheServer::packageUrl(const std::string& pluginId, int version, const std::string& name) const {
  return state_->base + "/plugin-packages/" + pluginId + "/" + std::to_string(version) + "/" + name;
}

std::vector<Json> PluginCacheServer::versionRequests() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->requests;
}

}  // namespace standin
