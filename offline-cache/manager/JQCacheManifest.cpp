#include "offline-cache/manager/JQCacheManifest.h"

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

void walk(const Json& serverNodes, const Json* localNodes, const std::string& prefix, JQCache::Listing& listing,
          const std::function<void(const std::string&)>* changed) {
  if (!serverNodes.is_array()) return;
  for (const Json& node : serverNodes) {
    if (!node.is_object()) continue;
    const auto name = textOf(node, "name");
    if (!name || !JQCacheWorkingCopy::isSafeName(*name)) {
      JQCACHE_LOG("skipped a manifest entry without a safe name");
      continue;
    }
    const std::string path = prefix.empty() ? *name : prefix + "/" + *name;
    const Json* local = changed ? JQCacheManifest::findByFileName(*name, localNodes) : nullptr;
    if (node.contains("folder")) {
      if (const Json* children = arrayOf(&node, "children")) walk(*children, arrayOf(local, "children"), path, listing, changed);
      continue;
    }
    const auto lastModified = textOf(node, "lastModified");
    if (changed) {
      JQCACHE_LOG("serverFileName: " + path);
      const auto localModified = local ? textOf(*local, "lastModified") : std::nullopt;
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
    if (!node.is_object()) return nullptr;
    auto it = node.find("name");
    if (it != node.end() && it->is_string() && it->get<std::string>() == name) return &node;
  }
  return nullptr;
}
