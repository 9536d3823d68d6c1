#pragma once
// The store of the values plug-ins share with one another and with the host:
// a value lives under a shared key, the plug-in name, "_" and the key name
// ("planA_count"; pieces after a second "_" are ignored), in one file per
// plug-in in <storage folder>/SharedSaveAreaForWebView. The file holds the
// 3DES text encryption (Base64) of the compact JSON object key name -> value,
// under the key text MD5(plug-in name) in upper-case hexadecimal; the file's
// name is the 3DES text encryption of the plug-in name under the same key.
// Pages ("setShareData", "getShareData") and the host (VelmoraLib
// setPluginValue / getPluginValueForKey) use the same files.
//
// A failure sets the current error text ("键值对格式错误" without "_",
// "创建共享存储区域跟目录失败", "获取豆子对应存储文件内容失败",
// "数据写入失败", "该豆子对应共享存储区域内数据为空",
// "在该豆子对应的存储区域内没有此键值"); an empty plug-in name or key name
// fails without one. A file that does not decrypt or parse reads as an empty
// object, which the next store replaces.
//
// Deviations:
// - File names put "_" for each "/" of the Base64 text: a name with "/"
//   would address a file in a folder that does not exist, so it could never
//   be stored; every other name is kept, so existing files still match.
// - One lock covers every read and write of the store (all objects), so a
//   host thread writing while a page command writes loses no value.
//
// Thread-safe. A store object has no state but its current error text.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class VmrWebPluginSharedSaveArea {
 public:
  static constexpr const char* kFolderName = "SharedSaveAreaForWebView";

  static std::shared_ptr<VmrWebPluginSharedSaveArea> create();

  // True when stored (and no error text was set).
  bool storeValue(const platform::Json& value, const std::string& sharedKey);
  // The value, or nothing with the current error text set.
  std::optional<platform::Json> readValueForKey(const std::string& sharedKey);

  const std::string& currentErrorMsg() const { return currentErrorMsg_; }
  void setCurrentErrorMsg(std::string message) { currentErrorMsg_ = std::move(message); }

  // ---- the steps
  // The first and the second "_"-piece; nothing without "_" (error text set).
  std::optional<std::string> getPluginNameForKeyString(const std::string& sharedKey);
  std::optional<std::string> getKeyNameForKeyString(const std::string& sharedKey);
  // The store folder, created when missing; nothing when it cannot be (error text set).
  std::optional<std::string> getSaveAreaRootPath();
  // MD5 of the text, 32 upper-case hexadecimal digits.
  static std::string getKeyForEncodingDecodingWithString(const std::string& pluginName);
  // The plug-in's file; nothing when the folder cannot be made or the name
  // cannot be encrypted.
  std::optional<std::string> getFilePathBasePluginName(const std::string& pluginName);
  // The plug-in's object; nothing for no file or an error (error text set).
  std::optional<platform::Json> getDictionaryFromShardSaveAreaWithPluginName(const std::string& pluginName);
  // Writes the object (encrypted, atomically); false with "数据写入失败".
  bool saveDictionary(const platform::Json& dictionary, const std::string& pluginName);

 private:
  // The shared key's two names, or nothing (error text set for a missing "_").
  std::optional<std::pair<std::string, std::string>> names(const std::string& sharedKey);
  static std::mutex& storeLock();

  std::string currentErrorMsg_;
};
