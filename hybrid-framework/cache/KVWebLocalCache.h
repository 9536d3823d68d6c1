#pragma once
// The first install of plug-ins from the packages shipped in the application
// bundle, once per plug-in version, and reads of their installed files.
//
// The version of the shipped package last installed for a plug-in is kept in
// user defaults under "user_kvwebcache_" + plug-in id.
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

class KVWebLocalCache {
 public:
  // The one instance, made on first use; left alive at exit on purpose (see ProcessInstance).
  static std::shared_ptr<KVWebLocalCache> sharedInstance();

  // Prepares the plug-in from its shipped packages when the version differs
  // from the one installed last (a first install, KVWebFileCache); YES when
  // the plug-in is ready. At most once per plug-in and process.
  bool loadPluginResource(const std::string& version, const std::string& pluginId);
  // Whether <pluginId>/files/<path> exists; NO when the plug-in was not
  // prepared in this process or the path is empty or unsafe.
  bool checkFileExsitAtPath(const std::string& pluginId, const std::string& filePath);
  // The file's content as UTF-8 text, under the same conditions.
  std::optional<std::string> loadFileContent(const std::string& pluginId, const std::string& filePath);

  bool isPrepared(const std::string& pluginId) const;

  static std::string versionKey(const std::string& pluginId) { return "user_kvwebcache_" + pluginId; }

  KVWebLocalCache(const KVWebLocalCache&) = delete;
  KVWebLocalCache& operator=(const KVWebLocalCache&) = delete;

 private:
  KVWebLocalCache() = default;
  std::optional<std::string> preparedFilePath(const std::string& pluginId, const std::string& filePath) const;

  mutable std::mutex mutex_;
  std::set<std::string> pluginDic_;
};
