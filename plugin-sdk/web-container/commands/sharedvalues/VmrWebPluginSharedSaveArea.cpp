/*
 * Keeps one encrypted JSON object per plug-in and reads or changes single values in it. A store
 * splits the shared key, takes the lock, decrypts the plug-in's file into an object, sets the
 * value and writes the whole object back; a read follows the same path as far as the object. The
 * current error text also steers the flow, as it tells a failed read from a file that does not
 * exist yet. Callers that reuse a store object must therefore clear it between calls.
 */
#include "plugin-sdk/web-container/commands/sharedvalues/VmrWebPluginSharedSaveArea.h"

#include <algorithm>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "hybrid-framework/parser/KVInterface_Parser.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SafePath.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

using platform::Json;

namespace {
constexpr const char* kBadKey = "键值对格式错误";
constexpr const char* kNoFolder = "创建共享存储区域跟目录失败";
constexpr const char* kUnreadable = "获取豆子对应存储文件内容失败";
constexpr const char* kWriteFailed = "数据写入失败";
constexpr const char* kNoData = "该豆子对应共享存储区域内数据为空";
constexpr const char* kNoKey = "在该豆子对应的存储区域内没有此键值";
}  // namespace

std::shared_ptr<VmrWebPluginSharedSaveArea> VmrWebPluginSharedSaveArea::create() {
  return std::make_shared<VmrWebPluginSharedSaveArea>();
}

std::mutex& VmrWebPluginSharedSaveArea::storeLock() {
  // Never deleted, so the lock remains usable for threads that still run while static objects are
  // destroyed at exit.
  static auto* lock = new std::mutex();
  return *lock;
}

std::optional<std::pair<std::string, std::string>> VmrWebPluginSharedSaveArea::names(const std::string& sharedKey) {
  if (sharedKey.find('_') == std::string::npos) {
    currentErrorMsg_ = kBadKey;
    return std::nullopt;
  }
  const auto pieces = platform::text::split(sharedKey, "_");
  // "planA_count_old" gives planA and count. The size check covers a split that returns a single
  // piece, which then counts as an empty key name.
  return std::make_pair(pieces[0], pieces.size() > 1 ? pieces[1] : std::string());
}

std::optional<std::string> VmrWebPluginSharedSaveArea::getPluginNameForKeyString(const std::string& sharedKey) {
  auto both = names(sharedKey);
  return both ? std::optional<std::string>(both->first) : std::nullopt;
}

std::optional<std::string> VmrWebPluginSharedSaveArea::getKeyNameForKeyString(const std::string& sharedKey) {
  auto both = names(sharedKey);
  return both ? std::optional<std::string>(both->second) : std::nullopt;
}

std::optional<std::string> VmrWebPluginSharedSaveArea::getSaveAreaRootPath() {
  const std::string folder = VmrTools::baseFolderPath() + "/" + kFolderName;
  // Reads come through here too, so even a lookup creates the folder.
  if (!platform::FileManager::isDirectoryAtPath(folder) && !platform::FileManager::createDirectoryAtPath(folder)) {
    currentErrorMsg_ = kNoFolder;
    return std::nullopt;
  }
  return folder;
}

std::string VmrWebPluginSharedSaveArea::getKeyForEncodingDecodingWithString(const std::string& pluginName) {
  return KVInterface_Crypt::Encode_md5(pluginName).value_or("");
}

std::optional<std::string> VmrWebPluginSharedSaveArea::getFilePathBasePluginName(const std::string& pluginName) {
  auto folder = getSaveAreaRootPath();
  if (!folder) return std::nullopt;
  // The plug-in name is encrypted under a key made from itself, so the file can be found from the
  // name alone. This needs an encryption that gives the same text for the same input every time.
  auto name = KVInterface_Crypt::Encrypt_TripleDES(getKeyForEncodingDecodingWithString(pluginName), pluginName);
  if (!name) return std::nullopt;
  std::replace(name->begin(), name->end(), '/', '_');
  return platform::safepath::join(*folder, *name);
}

std::optional<Json> VmrWebPluginSharedSaveArea::getDictionaryFromShardSaveAreaWithPluginName(
    const std::string& pluginName) {
  auto path = getFilePathBasePluginName(pluginName);
  // A missing file leaves the error text as it was; storeValue relies on that to begin a new
  // object.
  if (!path || !platform::FileManager::fileExistsAtPath(*path)) return std::nullopt;
  auto text = platform::FileManager::stringWithContentsOfFile(*path);
  // Content that cannot be read is an error, which keeps storeValue from overwriting the file.
  // Text that can be read but not decrypted or parsed goes on as an empty object.
  if (!text || !platform::text::isValidUtf8(*text)) {
    currentErrorMsg_ = kUnreadable;
    return std::nullopt;
  }
  Json object = Json::object();
  if (!text->empty()) {
    auto plain = KVInterface_Crypt::Decrypt_TripleDES(getKeyForEncodingDecodingWithString(pluginName), *text);
    auto parsed = plain ? KVInterface_Parser::parseJSONString(*plain) : std::nullopt;
    if (parsed && parsed->is_object()) object = std::move(*parsed);
  }
  return object;
}

bool VmrWebPluginSharedSaveArea::saveDictionary(const Json& dictionary, const std::string& pluginName) {
  auto path = getFilePathBasePluginName(pluginName);
  auto text = KVInterface_Parser::stringWithObject(dictionary);
  auto sealed =
      text ? KVInterface_Crypt::Encrypt_TripleDES(getKeyForEncodingDecodingWithString(pluginName), *text) : std::nullopt;
  if (!path || !sealed || !platform::FileManager::writeAtomically(*path, *sealed)) {
    // A more exact text set earlier, such as the one for the folder, is kept.
    if (currentErrorMsg_.empty()) currentErrorMsg_ = kWriteFailed;
    VMR_LOG_WARNING("共享存储区域数据写入失败");
    return false;
  }
  return true;
}

bool VmrWebPluginSharedSaveArea::storeValue(const Json& value, const std::string& sharedKey) {
  auto both = names(sharedKey);
  if (!both || both->first.empty() || both->second.empty()) return false;
  // Held from the read to the write: if it were released between them, two writers could start
  // from the same object and the later one would drop the other's value.
  std::lock_guard<std::mutex> lock(storeLock());
  auto object = getDictionaryFromShardSaveAreaWithPluginName(both->first);
  if (!object) {
    // A text left from an earlier call would be taken for a failed read here, and the first value
    // of a plug-in could not be stored.
    if (!currentErrorMsg_.empty()) return false;
    object = Json::object();
  }
  (*object)[both->second] = value;
  saveDictionary(*object, both->first);
  // The result of saveDictionary shows through the text, because it never returns false with an
  // empty one.
  return currentErrorMsg_.empty();
}

std::optional<Json> VmrWebPluginSharedSaveArea::readValueForKey(const std::string& sharedKey) {
  auto both = names(sharedKey);
  if (!both || both->first.empty() || both->second.empty()) return std::nullopt;
  std::lock_guard<std::mutex> lock(storeLock());
  auto object = getDictionaryFromShardSaveAreaWithPluginName(both->first);
  if (!object) {
    if (currentErrorMsg_.empty()) currentErrorMsg_ = kNoData;
    return std::nullopt;
  }
  const Json* value = platform::value::find(*object, both->second);
  if (!value) {
    currentErrorMsg_ = kNoKey;
    return std::nullopt;
  }
  // The pointer leads into the local object, so the value is copied out before that object ends.
  return *value;
}
