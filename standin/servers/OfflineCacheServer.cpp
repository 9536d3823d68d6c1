/*
 * Serves a web root from memory, along with a version file and manifest that follow its content.
 * The setters change a shared State under its mutex, and the prefix handler strips the root path
 * and lets answer choose among version file, manifest and files before applying any fault. The
 * manifest is rebuilt from the files on request and the version file from the manifest, so one
 * changed file shows up in both without further calls. writeTo puts the same content on disk.
 */
#include "standin/servers/OfflineCacheServer.h"

#include <openssl/evp.h>

#include <cstdio>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Text.h"

namespace standin {
using namespace ::platform;
namespace {

std::string contentTypeFor(const std::string& path) {
  if (text::hasSuffix(path, ".html") || text::hasSuffix(path, ".htm")) return "text/html; charset=utf-8";
  if (text::hasSuffix(path, ".js")) return "application/javascript";
  if (text::hasSuffix(path, ".css")) return "text/css";
  if (text::hasSuffix(path, ".png")) return "image/png";
  if (text::hasSuffix(path, ".json")) return "application/json";
  return "application/octet-stream";
}

// One level of the tree built from the flat paths; the nested maps own their subfolders.
struct Folder {
  std::map<std::string, Folder> folders;
  std::map<std::string, std::string> files;  // name -> digest
};

Json nodesOf(const Folder& folder) {
  // One level in name order, folders and files mixed.
  std::map<std::string, Json> byName;
  // Folders and files meet in one sorted map, so "css/app.css" and "index.html" give the folder
  // "css" and then the file "index.html". Files go in second, so a file replaces a folder of the
  // same name.
  for (const auto& [name, sub] : folder.folders)
    byName[name] = {{"name", name}, {"folder", true}, {"children", nodesOf(sub)}};
  for (const auto& [name, digest] : folder.files) byName[name] = {{"name", name}, {"lastModified", digest}};
  Json nodes = Json::array();
  for (auto& [name, node] : byName) nodes.push_back(std::move(node));
  return nodes;
}

}  // namespace

OfflineCacheServer::OfflineCacheServer(LocalServer& server, const std::string& rootPath,
                                       const std::string& webVersionFileName, const std::string& manifestFileName)
    : server_(server),
      rootPath_(rootPath),
      webVersionFileName_(webVersionFileName),
      manifestFileName_(manifestFileName),
      state_(std::make_shared<State>()) {
  // Held weakly because the server keeps the handler and may outlive this object; requests after
  // that get a 503.
  std::weak_ptr<State> weak = state_;
  const std::string prefix = rootPath_ + "/";
  server.handlePrefix("", prefix, [weak, prefix, webVersionFileName, manifestFileName](const RecordedRequest& request) {
    auto state = weak.lock();
    if (!state) return Reply::statusOnly(503);
    // Cuts "/www/css/app.css" to "css/app.css", the form of the keys in files and faults, which is
    // why published paths have no leading slash.
    return answer(*state, request.path.substr(prefix.size()), webVersionFileName, manifestFileName);
  });
}

std::string OfflineCacheServer::domain() const { return server_.url(rootPath_); }
std::string OfflineCacheServer::url(const std::string& path) const { return domain() + "/" + path; }

void OfflineCacheServer::publish(std::map<std::string, std::string> files) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->files = std::move(files);
}

void OfflineCacheServer::setFile(const std::string& path, std::string bytes) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->files[path] = std::move(bytes);
}

void OfflineCacheServer::removeFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->files.erase(path);
}

std::map<std::string, std::string> OfflineCacheServer::files() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->files;
}

void OfflineCacheServer::setSupport(std::optional<std::string> support) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->support = std::move(support);
}

void OfflineCacheServer::setVersionBody(std::optional<std::string> body) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->versionBody = std::move(body);
}

void OfflineCacheServer::setManifestBody(std::optional<std::string> body) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->manifestBody = std::move(body);
}

void OfflineCacheServer::setFault(const std::string& path, Fault fault) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->faults[path] = fault;
}

// The caller must hold the State mutex. It isn't recursive, so code already under the lock has to
// use the Locked helpers, not the public versionBody and manifestBody.
std::string OfflineCacheServer::manifestBodyLocked(const State& state) {
  return state.manifestBody ? *state.manifestBody : manifestFor(state.files).dump();
}

std::string OfflineCacheServer::versionBodyLocked(const State& state) {
  if (state.versionBody) return *state.versionBody;
  // The digest covers the manifest exactly as it would be sent, a body from setManifestBody
  // included, so the two agree unless setVersionBody replaces the version file.
  Json version = {{"mfMD5", digest(manifestBodyLocked(state))}};
  if (state.support) version["support"] = *state.support;
  return version.dump();
}

std::string OfflineCacheServer::versionBody() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return versionBodyLocked(*state_);
}

std::string OfflineCacheServer::manifestBody() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return manifestBodyLocked(*state_);
}

Reply OfflineCacheServer::answer(const State& state, const std::string& path, const std::string& versionName,
                                 const std::string& manifestName) {
  std::lock_guard<std::mutex> lock(state.mutex);
  std::optional<Reply> reply;
  // The two special names are tested first and so hide a published file with the same path.
  if (path == versionName) {
    reply = Reply::json(versionBodyLocked(state));
  } else if (path == manifestName) {
    reply = Reply::json(manifestBodyLocked(state));
  } else if (auto file = state.files.find(path); file != state.files.end()) {
    reply = Reply::bytes(file->second, contentTypeFor(path));
  }
  // Faults apply to whatever was found, the version file and manifest included. On a path with no
  // content DropConnection has nothing to cut, and the answer is the plain 404.
  auto fault = state.faults.find(path);
  if (fault != state.faults.end() && fault->second == Fault::NotFound) reply.reset();
  if (!reply) {
    Reply notFound = Reply::text("<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>", 404);
    notFound.contentType = "text/html; charset=utf-8";
    return notFound;
  }
  // Half the body, rounded down: a 101-byte file is cut after 50 bytes.
  if (fault != state.faults.end() && fault->second == Fault::DropConnection) reply->dropAfterBytes = reply->body.size() / 2;
  return *reply;
}

bool OfflineCacheServer::writeTo(const std::string& folder) const {
  std::map<std::string, std::string> all;
  {
    // Everything is copied under one lock, so the version file, manifest and files match each
    // other, and the disk writes below don't hold up requests. The generated entries replace files
    // of the same name, as in answer. Faults play no part here.
    std::lock_guard<std::mutex> lock(state_->mutex);
    all = state_->files;
    all[webVersionFileName_] = versionBodyLocked(*state_);
    all[manifestFileName_] = manifestBodyLocked(*state_);
  }
  for (const auto& [path, bytes] : all) {
    const std::string file = folder + "/" + path;
    // The joined path has at least the slash added above, so rfind finds one. A failure stops the
    // loop and leaves the files already written in place.
    if (!FileManager::createDirectoryAtPath(file.substr(0, file.rfind('/')), true)) return false;
    if (!FileManager::writeAtomically(file, bytes)) return false;
  }
  return true;
}

std::vector<RecordedRequest> OfflineCacheServer::requests() const {
  std::vector<RecordedRequest> mine;
  // The added slash keeps out neighbours such as "/www2/a" when the root is "/www".
  for (auto& request : server_.requests())
    if (text::hasPrefix(request.path, rootPath_ + "/")) mine.push_back(std::move(request));
  return mine;
}

std::size_t OfflineCacheServer::requestsTo(const std::string& path) const {
  return server_.requestsTo(rootPath_ + "/" + path).size();
}

std::string OfflineCacheServer::digest(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // Empty input gives "" and not the MD5 of nothing, so an empty file appears in the manifest with
  // an empty "lastModified".
  if (bytes.empty() || EVP_Digest(bytes.data(), bytes.size(), md, &size, EVP_md5(), nullptr) != 1 || size != 16)
    return "";
  char text[9];
  // The MD5 of "abc" has 90, 3C, D6 and 28 at bytes 0, 4, 8 and 12, giving "903CD628"; the ninth
  // char is for snprintf's terminator.
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", md[0], md[4], md[8], md[12]);
  return std::string(text, 8);
}

Json OfflineCacheServer::manifestFor(const std::map<std::string, std::string>& files) {
  Folder root;
  for (const auto& [path, bytes] : files) {
    const auto parts = text::split(path, "/");
    Folder* folder = &root;
    // Indexing creates a folder the first time a path names it. For "css/img/a.png" the walk goes
    // through "css" and "img", and the last part becomes the file's name. The pointer stays valid
    // because map insertions don't move existing nodes.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder = &folder->folders[parts[i]];
    folder->files[parts.back()] = digest(bytes);
  }
  return {{"wwwroot", nodesOf(root)}};
}

}  // namespace standin
