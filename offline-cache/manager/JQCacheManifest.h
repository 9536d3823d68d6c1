#pragma once
// The offline web cache's manifest: {"wwwroot": [node, ...]}, where a node
// is {"name", "folder", "children"} for a folder (the presence of "folder"
// makes it one) or {"name", "lastModified"} for a file, "lastModified" being
// the file's expected digest (JQMD5's form). A file's manifest path is the
// names of its folders and its own joined by "/" ("css/app.css").
//
// A node whose "name" is not one safe path component is skipped with all it
// holds (and logged): its path could leave the working copy.
#include <functional>
#include <string>

#include "offline-cache/url-cache/JQCache.h"
#include "platform/foundation/Types.h"

class JQCacheManifest {
 public:
  // The "wwwroot" array of a manifest; null when the manifest is not an
  // object holding one.
  static const platform::Json* wwwroot(const platform::Json& manifest);

  // Walks the server's nodes of one level against the local ones (null: no
  // local manifest) and adds every server file to the listing. For a file
  // whose local entry is missing or has another "lastModified", `changed` is
  // called with its path before it is listed.
  static void loopUpdataCachedFileWithServerManifest(const platform::Json& serverNodes, const platform::Json* localNodes,
                                                     const std::string& prefix, JQCache::Listing& listing,
                                                     const std::function<void(const std::string& path)>& changed);
  // The listing of a manifest's nodes, comparing with nothing.
  static void getURLsFromManifest(const platform::Json& nodes, const std::string& prefix, JQCache::Listing& listing);
  // The first node of `nodes` named `name`; the search stops, finding
  // nothing, at the first element that is not an object.
  static const platform::Json* findByFileName(const std::string& name, const platform::Json* nodes);
};
