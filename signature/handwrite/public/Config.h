#pragma once
// The session store of the handwriting signature component: what one signing
// session has captured and been given, in memory, until the component facade
// resets it or lets it go. The facade creates one per signing session and
// hands the same object to every screen it opens and to the package builder;
// they share it by reference.
//
// Nine dictionaries, keyed by texts; per-context entries are keyed by the
// context key, the decimal text of a context id:
//   dictDataSign    context key -> that context's sign dictionary
//   dictInfo        form header texts, "DataArray", "CachetArray", and per
//                   context key the info record ("SignerData" or
//                   "SignerCameraData")
//   dictCameraInfo  hand-over values from the camera screen to the preview
//   arraySignCamera context key -> array of photos taken while signing
//   pointStrDic     context key -> {"pointString", "pointCount"}
//   dictConfig, dictTableData, dictData, signCameraInfo: package templates,
//                   table data and free values
// `pointStrDic` and `dictConfig` exist from creation; the others appear at
// their first write. Getters never create anything and answer nothing (the
// empty value) for a missing dictionary or key at any level. Setters answer
// 0, or -1 with the store unchanged when the key or the value is missing.
// Nothing is copied: a fetched sign dictionary or info record is the stored
// one.
//
// It also reads the application's resource "WexoConfig" (a property list of
// the main bundle, XML or binary) afresh at every call of getItemValue and
// getxml, so a changed file is seen at once.
//
// Main thread only; no operation throws.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "signature/handwrite/public/ConfigDictionary.h"
#include "signature/handwrite/public/ConfigValue.h"

class Config {
 public:
  // What getItemValue answers for a missing resource file or item: the text
  // form of a nil object.
  static constexpr const char* kMissingItemText = "(null)";

  static std::shared_ptr<Config> create() { return std::make_shared<Config>(); }
  Config();

  // ---- the resource "WexoConfig"
  // The item as text (texts as they are, other values in their description).
  std::string getItemValue(const std::string& item) const;
  // The item as stored; nothing for a missing file or item.
  std::optional<platform::Json> getxml(const std::string& item) const;

  // ---- package dictionaries (dictConfig)
  ConfigValue getConfigNSDictionary(const std::string& key) const;
  int setConfigValue(const std::string& key, ConfigValue value);
  ConfigValue getConfigValue(const std::string& key, const std::string& innerKey) const;
  // dictConfig[id] when the id is one of its keys.
  ConfigValue getMyidPackageDic(const std::string& id) const;
  // Puts `value` under `key` in `dictionary` when both are there; answers
  // the dictionary (null without one).
  static std::shared_ptr<ConfigDictionary> getPackageDic(const std::string& key, ConfigValue value,
                                                         std::shared_ptr<ConfigDictionary> dictionary);
  // The same with the arguments in the other order (value, key).
  static std::shared_ptr<ConfigDictionary> getAllPackageDic(ConfigValue value, const std::string& key,
                                                            std::shared_ptr<ConfigDictionary> dictionary);
  // Hands the "#"-separated template ids of the table data out to the
  // package dictionaries, keys taken in ascending integer order: part i goes
  // under "tid" of the i-th key's dictionary. Extra parts or keys are left.
  void setConfigTid();
  void clearConfig();
  // Lets dictConfig go (it is absent afterwards).
  void releaseMyConfig();

  // ---- table data (dictTableData)
  int setTableValue(ConfigValue data, ConfigValue tid);
  ConfigValue getTableValue(const std::string& key) const;
  void clearTable();

  // ---- free values (dictData)
  int setConfigMyValue(const std::string& key, ConfigValue value);
  ConfigValue getMyValue(const std::string& key) const;

  // ---- sign dictionaries (dictDataSign)
  int setSignValue(const std::string& key, ConfigValue value);
  ConfigValue getSignValue(const std::string& key) const;
  int setSignDictionary(const std::string& contextKey, std::shared_ptr<ConfigDictionary> dictionary);
  std::shared_ptr<ConfigDictionary> getSignDictionary(const std::string& contextKey) const;
  // The context's sign dictionary; a new one, stored under the key, when there
  // is none. Never null (with an empty key the new dictionary is not stored).
  std::shared_ptr<ConfigDictionary> signDictionaryFor(const std::string& contextKey);
  ConfigValue getSignData(const std::string& contextKey, const std::string& innerKey) const;
  // Every context key with a sign dictionary, in ascending integer order (so
  // packages list their signatures reproducibly).
  std::vector<std::string> getSignCid() const;

  // ---- form header and info records (dictInfo)
  int setInfoMyValue(const std::string& key, ConfigValue value);
  ConfigValue getMyInfo(const std::string& key) const;
  // dictInfo itself (null before its first write).
  std::shared_ptr<ConfigDictionary> getMyAllInfo() const { return dictInfo_; }

  // ---- camera hand-over values (dictCameraInfo)
  int setCameraPreInfo(const std::string& key, ConfigValue value);
  ConfigValue getCameraPreInfoValue(const std::string& key) const;
  void resetCameraPre();

  // ---- photos taken while signing (arraySignCamera)
  // Appends the photo to the context's list (a new list when there is none).
  void setSignCameraInfo(const std::string& contextKey, ConfigValue photo);
  std::shared_ptr<ConfigArray> getSignCameraInfo(const std::string& contextKey) const;
  void clearSignCameraInfo(const std::string& contextKey);

  // ---- free camera values (signCameraInfo)
  void setSignCamera(const std::string& key, ConfigValue value);
  ConfigValue getSignCamera(const std::string& key) const;

  // ---- point texts (pointStrDic)
  const std::shared_ptr<ConfigDictionary>& pointStrDic() const { return pointStrDic_; }
  void setPointStrDic(std::shared_ptr<ConfigDictionary> dictionary) { pointStrDic_ = std::move(dictionary); }

  // Empties every dictionary but the camera hand-over values, which the next
  // photo replaces. The dictionaries stay allocated.
  void reset();

 private:
  static int put(std::shared_ptr<ConfigDictionary>& dictionary, const std::string& key, ConfigValue value);
  static ConfigValue lookup(const std::shared_ptr<ConfigDictionary>& dictionary, const std::string& key);
  std::optional<platform::Json> readResource() const;

  std::shared_ptr<ConfigDictionary> dictConfig_;
  std::shared_ptr<ConfigDictionary> dictTableData_;
  std::shared_ptr<ConfigDictionary> dictData_;
  std::shared_ptr<ConfigDictionary> dictDataSign_;
  std::shared_ptr<ConfigDictionary> dictInfo_;
  std::shared_ptr<ConfigDictionary> dictCameraInfo_;
  std::shared_ptr<ConfigDictionary> arraySignCamera_;
  std::shared_ptr<ConfigDictionary> signCameraInfo_;
  std::shared_ptr<ConfigDictionary> pointStrDic_;
};
