// The offline web cache's manifest as a start reads it: the one JSON parse
// with its limits, then the walk against itself as the local manifest and
// against nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "offline-cache/manager/JQCacheManifest.h"
#include "platform/foundation/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto manifest = platform::value::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!manifest) return 0;
  const platform::Json* nodes = JQCacheManifest::wwwroot(*manifest);
  if (!nodes) return 0;
  JQCache::Listing listing;
  JQCacheManifest::getURLsFromManifest(*nodes, "", listing);
  JQCache::Listing compared;
  JQCacheManifest::loopUpdataCachedFileWithServerManifest(*nodes, nodes, "", compared, [](const std::string&) {});
  return 0;
}
