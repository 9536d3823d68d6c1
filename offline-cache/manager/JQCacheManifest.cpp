/*
 * Flattens a parsed manifest's tree of folders and files into a listing from manifest path to
 * expected digest. Both public walks share one loop; the comparing one carries the matching local
 * level down beside the server's level and reports a differing file through the callback before
 * listing it. The loop follows the server's nodes alone, so a file that only the local manifest
 * names is neither reported nor listed. Node pointers point into the caller's Json, which must
 * stay alive and unchanged while they are in use.
 */
#include "offline-cache/manager/JQCacheManifest.h"

#include <vector>

#include "offline-cache/download/JQCacheLog.h"
#include "offline-cache/manager/JQCacheWorkingCopy.h"

using platform::Json;

namespace {

std::optional<std::string> textOf(const Json& node, const char* key) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

const Json* arrayOf(const Json* node, const char* key) {
  if (!node || !node->is_object()) return nullptr;
  auto it = node->find(key);
  return it != node->end() && it->is_array() ? &*it : nullptr;
}

// The longest manifest path kept: no file system takes a longer one.
constexpr std::size_t kMaxPathBytes = 4096;

// Walks the nodes without recursion, one frame per open folder, and builds
// each path in one buffer: memory stays linear in the manifest's size
// whatever its depth (the parser bounds the depth too).
void walk(const Json& serverNodes, const Json* localNodes, const std::string& prefix, JQCache::Listing& listing,
          const std::function<void(const std::string&)>* changed) {
  struct Frame {
    const Json* nodes;
    const Json* local;
    std::size_t next;
    std::size_t pathLength;  // the folder's path in `path`
  };
  std::string path = prefix;
  std::vector<Frame> stack{{&serverNodes, localNodes, 0, path.size()}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (!frame.nodes->is_array() || frame.next >= frame.nodes->size()) {
      stack.pop_back();
      continue;
    }
    const Json& node = (*frame.nodes)[frame.next++];
    if (!node.is_object()) continue;
    const auto name = textOf(node, "name");
    if (!name || !JQCacheWorkingCopy::isSafeName(*name)) {
      JQCACHE_LOG("skipped a manifest entry without a safe name");
      continue;
    }
    // Cuts the buffer back to this folder before the next name goes on: in folder "css" (length
    // 3), "css/app.css" becomes "css" and then "css/b.css".
    path.resize(frame.pathLength);
    if (!path.empty()) path += '/';
    path += *name;
    if (path.size() > kMaxPathBytes) {
      JQCACHE_LOG("skipped a manifest entry whose path is longer than " + std::to_string(kMaxPathBytes) + " bytes");
      continue;
    }
    const Json* local = changed ? JQCacheManifest::findByFileName(*name, frame.local) : nullptr;
    if (node.contains("folder")) {
      // A local entry that is missing or has no children array gives a null local level, so every
      // file listed below counts as changed. The push may move the stack's frames, so `frame` must
      // not be used after it.
      if (const Json* children = arrayOf(&node, "children"))
        stack.push_back(Frame{children, arrayOf(local, "children"), 0, path.size()});
      continue;
    }
    const auto lastModified = textOf(node, "lastModified");
    if (changed) {
      JQCACHE_LOG("serverFileName: " + path);
      const auto localModified = local ? textOf(*local, "lastModified") : std::nullopt;
      // Two missing digests do not count as equal: without a local "lastModified" the file is
      // reported on every comparison.
      if (!localModified || localModified != lastModified) (*changed)(path);
    }
    listing[path] = lastModified;
  }
}

}  // namespace

const Json* JQCacheManifest::wwwroot(const Json& manifest) { return arrayOf(&manifest, "wwwroot"); }

void JQCacheManifest::loopUpdataCachedFileWithServerManifest(const Json& serverNodes, const Json* localNodes,
                                                             const std::string& prefix, JQCache::Listing& listing,
                                                             const std::function<void(const std::string&)>& changed) {
  walk(serverNodes, localNodes, prefix, listing, &changed);
}

void JQCacheManifest::getURLsFromManifest(const Json& nodes, const std::string& prefix, JQCache::Listing& listing) {
  walk(nodes, nullptr, prefix, listing, nullptr);
}

const Json* JQCacheManifest::findByFileName(const std::string& name, const Json* nodes) {
  if (!nodes || !nodes->is_array()) return nullptr;
  for (const Json& node : *nodes) {
    // The walk steps over such an element, but this search gives up: in [5, {"name": "a"}] no "a"
    // is found, so a server file "a" is reported as changed.
    if (!node.is_object()) return nullptr;
    auto it = node.find("name");
    if (it != node.end() && it->is_string() && it->get<std::string>() == name) return &node;
  }
  return nullptr;
}
