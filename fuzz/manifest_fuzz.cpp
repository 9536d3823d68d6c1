// A version answer's manifest as the plug-in cache reads it: the content
// table, the files still to download and the version text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hybrid-framework/cache/KVWebCacheDownloadTask.h"
#include "hybrid-framework/cache/KVWebFileCache.h"
#include "hybrid-framework/parser/KVJsonParser.h"
#include "platform/foundation/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto manifest = KVJsonParser::objectFromJsonString(text);
  if (!manifest) return 0;
  (void)KVWebFileCache::parserVersionFileMD5Dictionary(platform::value::getArray(*manifest, "pluginContent"));
  (void)KVWebFileCache::parserVersionFileMD5Dictionary(*manifest);
  (void)KVWebFileCache::versionText(platform::value::getObject(*manifest, "x")["pluginVersion"]);
  if (manifest->is_object() && manifest->contains("pluginVersion"))
    (void)KVWebFileCache::versionText((*manifest)["pluginVersion"]);
  (void)KVWebCacheDownloadTask::getUnDownloadFileDictionary("plugin", *manifest);
  for (const auto& [url, checksum] : KVWebCacheDownloadTask::getUnDownloadFileDictionary("plugin", *manifest))
    (void)KVWebCacheDownloadTask::fileNameForUrl(url);
  // The stored form: Base64 of the AES ciphertext.
  (void)KVWebFileCache::decryptManifest(text, "0123456789abcdef");
  return 0;
}
