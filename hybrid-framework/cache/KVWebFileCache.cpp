#include "hybrid-framework/cache/KVWebFileCache.h"

#include <cerrno>
#include <cstdio>

#include "hybrid-framework/cache/KVWebCacheChecksum.h"
#include "hybrid-framework/cache/KVWebCachePaths.h"
#include "hybrid-framework/cache/KVWebCacheSettings.h"
#include "hybrid-framework/cache/KVWebCacheTypes.h"
#include "hybrid-framework/cache/KVZipArchive.h"
#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "hybrid-framework/parser/KVJsonParser.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"

using platform::Data;
using platform::FileManager;
using platform::Json;
using P = KVWebCachePaths;

namespace {

bool isZipName(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot != std::string::npos && dot + 1 < name.size() &&
         platform::text::equalsIgnoreCase(std::string_view(name).substr(dot + 1), "zip");
}

std::string lastComponent(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isEncryptedFlag(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() == 1;
  return false;
}

}  // namespace

bool KVWebFileCache::createWebCacheDictionary() {
  const std::string root = P::root();
  if (FileManager::isDirectoryAtPath(root)) return true;
  FileManager::createDirectoryAtPath(root, true);
  return FileManager::isDirectoryAtPath(root);
}

// ---- manifests ---------------------------------------------------------------

std::optional<std::string> KVWebFileCache::encryptManifest(const Json& manifest, const std::string& aes128Key) {
  auto text = KVJsonParser::stringWithObject(manifest);
  if (!text || aes128Key.empty()) return std::nullopt;
  return KVInterface_Crypt::Encrypt_AES128_WithCBCNoPadding(*text, aes128Key,
                                                            KVWebCacheSettings::initializationVector());
}

std::optional<Json> KVWebFileCache::decryptManifest(const std::string& stored, const std::string& aes128Key) {
  if (stored.empty() || aes128Key.empty()) return std::nullopt;
  auto text = KVInterface_Crypt::Decrypt_AES128_WithCBCNoPadding(platform::text::trim(stored), aes128Key,
                                                                 KVWebCacheSettings::initializationVector());
  if (!text) return std::nullopt;
  auto manifest = KVJsonParser::objectFromJsonString(*text);
  if (!manifest || !manifest->is_object()) return std::nullopt;
  return manifest;
}

std::optional<Json> KVWebFileCache::loadVersionFileDictionary(const std::string& pluginId,
                                                              const std::string& aes128Key) {
  if (!P::isSafeName(pluginId)) return std::nullopt;
  auto stored = FileManager::stringWithContentsOfFile(P::manifestPath(pluginId));
  if (!stored) return std::nullopt;
  return decryptManifest(*stored, aes128Key);
}

std::string KVWebFileCache::versionText(const Json& pluginVersion) {
  if (pluginVersion.is_number()) return platform::value::numberText(pluginVersion.get<double>());
  if (pluginVersion.is_string()) {
    const std::string text = platform::text::trim(pluginVersion.get<std::string>());
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(text.c_str(), &end);
    if (!text.empty() && end && *end == '\0' && errno == 0) return platform::value::numberText(number);
  }
  return "";
}

std::string KVWebFileCache::readPluginVersion(const std::string& pluginId, const std::string& aes128Key) {
  auto manifest = loadVersionFileDictionary(pluginId, aes128Key);
  if (!manifest) return "0";
  if (platform::value::getText(*manifest, "downloadSign") == "NO") return "0";
  const Json* version = platform::value::find(*manifest, "pluginVersion");
  if (!version) return "0";
  std::string text = versionText(*version);
  return text.empty() ? "0" : text;
}

bool KVWebFileCache::saveDownloadedVersionFile(const Json& manifest, const std::string& pluginId,
                                               const std::string& aes128Key, bool isZipModel) {
  if (!P::isSafeName(pluginId)) return false;
  auto stored = encryptManifest(manifest, aes128Key);
  if (!stored) return false;
  const std::string folder = isZipModel ? P::downloadFolder(pluginId) : P::pluginFolder(pluginId);
  if (!FileManager::createDirectoryAtPath(folder, true)) return false;
  return static_cast<bool>(FileManager::writeAtomically(folder + "/manifest.json", *stored));
}

// ---- content table -------------------------------------------------------------

bool KVWebFileCache::parserPluginContentData(const Json& nodes, const std::string& parentPath,
                                             KVWebCacheContentTable& table) {
  if (!nodes.is_array()) return false;
  std::string parent = parentPath.empty() ? std::string("/") : parentPath;
  if (parent.back() != '/') parent += '/';
  for (const Json& node : nodes) {
    if (!node.is_object()) return false;
    const Json* name = platform::value::find(node, "name");
    if (!name || !name->is_string() || !P::isSafeName(name->get<std::string>())) return false;
    const std::string key = parent + name->get<std::string>();
    if (const Json* children = platform::value::find(node, "children")) {
      if (!parserPluginContentData(*children, key + "/", table)) return false;
      continue;
    }
    const Json* checksum = platform::value::find(node, "checksum");
    const Json* encrypted = platform::value::find(node, "encrypted");
    if (!checksum || !checksum->is_string() || !encrypted || !(encrypted->is_boolean() || encrypted->is_number()))
      return false;
    table[key] = KVWebCacheFileEntry{checksum->get<std::string>(), isEncryptedFlag(*encrypted)};
  }
  return true;
}

std::optional<KVWebCacheContentTable> KVWebFileCache::parserVersionFileMD5Dictionary(const Json& content) {
  if (!content.is_array()) return std::nullopt;
  KVWebCacheContentTable table;
  if (!parserPluginContentData(content, "/", table)) return std::nullopt;
  return table;
}

// ---- resource files ----------------------------------------------------------

std::optional<Data> KVWebFileCache::loadWebCacheFile(const std::string& pluginId, const std::string& suffixPath) {
  if (!P::isSafeName(pluginId)) return std::nullopt;
  auto path = P::join(P::filesFolder(pluginId), suffixPath);
  if (!path) return std::nullopt;
  auto data = KVWebCacheChecksum::readFile(*path);
  if (!data) APP_LOG(kvwebcache::kLog, "本地缓存文件不存在 " + *path);
  return data;
}

bool KVWebFileCache::saveWebCacheFile(const std::string& filePath, const Data& fileData) {
  const auto slash = filePath.rfind('/');
  bool ok = slash != std::string::npos && slash > 0 &&
            FileManager::createDirectoryAtPath(filePath.substr(0, slash), true) &&
            FileManager::writeAtomically(filePath, fileData);
  APP_LOG_AT(ok ? platform::log::Level::Info : platform::log::Level::Warning, kvwebcache::kLog,
             std::string(ok ? "write file success ! filePath:" : "write file failed ! filePath:") + filePath);
  return ok;
}

bool KVWebFileCache::saveDownloadedZipFile(const Data& data, const std::string& pluginId,
                                           const std::string& fileName) {
  if (!P::isSafeName(pluginId) || !P::isSafeName(fileName)) return false;
  const std::string folder = P::downloadFolder(pluginId);
  if (!FileManager::createDirectoryAtPath(folder, true)) return false;
  return static_cast<bool>(FileManager::writeAtomically(folder + "/" + fileName, data));
}

const std::vector<std::string>& KVWebFileCache::webFileTypes() {
  // Never destroyed: download completions may still read it while the process exits.
  static const auto& types = *new std::vector<std::string>{"png", "jpeg", "jpg", "gif",  "js",   "css", "html",
                                                 "htm", "bmp",  "ico", "svg",  "jfif", "swf", "tiff",
                                                 "pdf", "webP", "shtml", "stm", "tif"};
  return types;
}

bool KVWebFileCache::isWebFileType(const std::string& name) {
  const std::string component = lastComponent(name);
  const auto dot = component.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string_view extension = std::string_view(component).substr(dot + 1);
  for (const auto& type : webFileTypes()) {
    if (platform::text::equalsIgnoreCase(extension, type)) return true;
  }
  return false;
}

// ---- packages ----------------------------------------------------------------

bool KVWebFileCache::unzipFile(const std::string& zipPath, const std::string& toPath) {
  const std::int64_t limit = KVWebCacheSettings::maximumPackageBytes();
  const auto result = KVZipArchive::unzip(zipPath, toPath, limit);
  if (result == KVZipArchive::Result::TooLarge)
    APP_LOG_WARNING(kvwebcache::kLog, "unzip failed: the package holds more than the limit of " + std::to_string(limit) +
                                  " bytes: " + zipPath);
  else if (result != KVZipArchive::Result::Ok)
    APP_LOG_WARNING(kvwebcache::kLog, std::string("unzip failed: ") + KVZipArchive::describe(result) + " " + zipPath);
  return result == KVZipArchive::Result::Ok;
}

bool KVWebFileCache::unzipDownloadedCacheFile(const std::string& pluginId, const std::string& fileName) {
  if (!P::isSafeName(pluginId) || !isZipName(fileName)) return false;
  const std::string folder = P::downloadFolder(pluginId);
  auto zipPath = P::join(folder, fileName);
  if (!zipPath || !unzipFile(*zipPath, folder)) return false;
  return static_cast<bool>(FileManager::removeItemAtPath(*zipPath));
}

std::vector<std::string> KVWebFileCache::findZipFileInPluginDownloadFolder(const std::string& pluginId) {
  std::vector<std::string> found;
  if (!P::isSafeName(pluginId)) return found;
  const std::string folder = P::downloadFolder(pluginId);
  auto subpaths = FileManager::subpathsOfDirectoryAtPath(folder);
  if (!subpaths) return found;
  for (const auto& sub : *subpaths) {
    if (isZipName(sub) && !FileManager::isDirectoryAtPath(folder + "/" + sub)) found.push_back(sub);
  }
  return found;
}

bool KVWebFileCache::unzipDownloadedCacheFile(const std::string& pluginId) {
  if (!P::isSafeName(pluginId)) return false;
  const std::string folder = P::downloadFolder(pluginId);
  for (const auto& sub : findZipFileInPluginDownloadFolder(pluginId)) {
    const std::string zipPath = folder + "/" + sub;
    if (!unzipFile(zipPath, folder) || !FileManager::removeItemAtPath(zipPath)) return false;
  }
  return true;
}

// ---- installing --------------------------------------------------------------

bool KVWebFileCache::replaceItem(const std::string& from, const std::string& to) {
  if (FileManager::fileExistsAtPath(to) || FileManager::attributesOfItemAtPath(to)) {
    if (!FileManager::removeItemAtPath(to)) return false;
  }
  return static_cast<bool>(FileManager::moveItemAtPath(from, to));
}

bool KVWebFileCache::changeFolderName(const std::string& targetFolder, const std::string& sourceFolder) {
  if (!FileManager::createDirectoryAtPath(targetFolder, true)) return false;
  auto entries = FileManager::contentsOfDirectoryAtPath(sourceFolder);
  if (!entries) return false;
  for (const auto& name : *entries) {
    if (!replaceItem(sourceFolder + "/" + name, targetFolder + "/" + name)) return false;
  }
  return static_cast<bool>(FileManager::removeItemAtPath(sourceFolder));
}

bool KVWebFileCache::moveManifestFileInZipDirectory(const std::string& pluginId) {
  if (!P::isSafeName(pluginId)) return false;
  const std::string came = P::filesFolder(pluginId) + "/manifest.json";
  if (!FileManager::fileExistsAtPath(came)) return true;  // the installed manifest stays
  return replaceItem(came, P::manifestPath(pluginId));
}

bool KVWebFileCache::renameDownloadedCacheFile(const std::string& pluginId) {
  if (!P::isSafeName(pluginId)) return false;
  const std::string files = P::filesFolder(pluginId);
  if (!FileManager::createDirectoryAtPath(files, true)) return false;
  if (!changeFolderName(files, P::downloadFolder(pluginId))) return false;
  return moveManifestFileInZipDirectory(pluginId);
}

bool KVWebFileCache::moveDownloaedFilesToPluginFolder(const std::string& pluginId) {
  if (!P::isSafeName(pluginId)) return false;
  const std::string download = P::downloadFolder(pluginId);
  if (!FileManager::isDirectoryAtPath(download)) return false;
  const std::string files = P::filesFolder(pluginId);
  if (!FileManager::createDirectoryAtPath(files, true) || !FileManager::isDirectoryAtPath(files)) return false;
  auto subpaths = FileManager::subpathsOfDirectoryAtPath(download);
  if (!subpaths) return false;
  bool allMoved = true;
  for (const auto& sub : *subpaths) {
    const std::string from = download + "/" + sub;
    if (!isWebFileType(sub) || FileManager::isDirectoryAtPath(from)) continue;
    const std::string to = files + "/" + sub;
    const auto slash = to.rfind('/');
    if (!FileManager::createDirectoryAtPath(to.substr(0, slash), true) || !replaceItem(from, to)) allMoved = false;
  }
  if (!allMoved) return false;
  const std::string manifest = download + "/manifest.json";
  if (FileManager::fileExistsAtPath(manifest)) return replaceItem(manifest, P::manifestPath(pluginId));
  return true;
}

bool KVWebFileCache::removePluginDownloadFolder(const std::string& pluginId) {
  if (!P::isSafeName(pluginId)) return false;
  return static_cast<bool>(FileManager::removeItemAtPath(P::downloadFolder(pluginId)));
}

bool KVWebFileCache::removeDownloadedFile(const std::string& pluginId, const std::string& fileName) {
  if (!P::isSafeName(pluginId) || !P::isSafeName(fileName)) return false;
  return static_cast<bool>(FileManager::removeItemAtPath(P::downloadFolder(pluginId) + "/" + fileName));
}

bool KVWebFileCache::renameEncryptFileName(const std::string& folder) {
  static constexpr std::string_view kEnding = ".encrypted";
  auto subpaths = FileManager::subpathsOfDirectoryAtPath(folder);
  if (!subpaths) return true;
  for (const auto& sub : *subpaths) {
    const std::string path = folder + "/" + sub;
    if (!platform::text::hasSuffix(sub, kEnding) || FileManager::isDirectoryAtPath(path)) continue;
    const std::string plain = path.substr(0, path.size() - kEnding.size());
    if (lastComponent(plain).empty()) continue;
    replaceItem(path, plain);
  }
  return true;
}

bool KVWebFileCache::copyPluginZIPResourceToCacheFolder(const std::string& pluginId) {
  if (!P::isSafeName(pluginId)) return false;
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle) return false;
  auto manifest = bundle->pathForResource(pluginId, "manifest");
  if (!manifest) manifest = bundle->pathForResource("manifest", "json");
  if (!manifest) return false;
  auto package = bundle->pathForResource(pluginId, "zip");
  if (!package) package = bundle->pathForResource(pluginId, "ZIP");
  if (!package) return false;
  // A package that could not be installed must not cost what is stored now.
  const auto checked = KVZipArchive::check(*package, KVWebCacheSettings::maximumPackageBytes());
  if (checked != KVZipArchive::Result::Ok) {
    APP_LOG_WARNING(kvwebcache::kLog, std::string("shipped package refused: ") + KVZipArchive::describe(checked));
    return false;
  }

  const std::string folder = P::pluginFolder(pluginId);
  if (FileManager::isDirectoryAtPath(folder) && !FileManager::removeItemAtPath(folder)) return false;
  if (!FileManager::createDirectoryAtPath(folder, true)) return false;
  if (!FileManager::copyItemAtPath(*manifest, P::manifestPath(pluginId))) return false;
  if (!createWebCacheDictionary()) return false;
  const std::string copy = folder + "/" + pluginId + ".zip";
  if (!FileManager::copyItemAtPath(*package, copy)) return false;
  const std::string files = P::filesFolder(pluginId);
  const bool unpacked = unzipFile(copy, files);
  if (unpacked) renameEncryptFileName(files);
  const bool removed = static_cast<bool>(FileManager::removeItemAtPath(copy));
  return unpacked && removed;
}
