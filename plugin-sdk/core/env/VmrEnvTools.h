#pragma once
// The environment the host chose (0 production, 1 and 2 the test stages, 3
// acceptance) and the resolution of the SDK's server actions to URLs through
// the downloaded request configuration "VelmoraRequestConfig.xml" (kept under
// <storage folder>/requestConfig): an action index names an action element,
// whose "action" child is the path and whose "host" child the server key to
// look up in the environment's host element; the URL is the base URL and the
// path joined without a separator.
//
// The parsed document is kept once loaded, until a download drops it. Main
// thread; the instance is made on first use with environment 0.
#include <memory>
#include <optional>
#include <string>

class KVInterface_Xml;

class VmrEnvTools {
 public:
  // Action indexes.
  enum Action : int {
    kGetAppLoadingList = 0,
    kGetBlueOperationMsg = 1,
    kGetGenericCfg = 2,
    kPullMsg = 3,
    kGetPluginList = 4,
    kIsOpen = 5,
    kVelmoraConfigIos = 6,
    kGetUserInfoCenter = 7,
    kGetVoiceCommandMapperList = 8,
    kRuqUpgrade = 9,
    kRuqLogin = 10,
    kMsp = 11,
    kGetOperationMagnet = 12,
    kGetUserPrincipalBySign = 13,
    kGetSdkOperateBanner = 14,
    kGetNewWebCacheManifest = 15,
  };
  static constexpr const char* kConfigFileName = "VelmoraRequestConfig.xml";

  static std::shared_ptr<VmrEnvTools> sharedVmrEnvTools();

  // Sets the environment, its label and its values; an environment outside
  // 0 to 3 keeps the values of the previous one.
  void setVelmoraEnv(unsigned env);
  unsigned envFlag() const { return envFlag_; }
  const std::string& envDesc() const { return envDesc_; }

  // The environment's value by index (0 the Wi-Fi plug-in's certificate key,
  // 1 the analytics key, 2 the user security key, 3 the PKCS#12 password);
  // nothing outside 0 to 3. Secrets: never logged.
  std::optional<std::string> getThirdData(int index) const;

  // The full URL of an action; nothing without a readable configuration, for
  // an unknown index or action, or a server key the environment lacks.
  std::optional<std::string> getRequestUrlWithAction(int action);
  // The download URL of the configuration; for an environment outside 0 to 3
  // an alert says it is not set and nothing is answered.
  std::optional<std::string> getRequestURLConfigPath() const;
  // "//host//prd", "//host//stg1", "//host//stg2" or "//host//uat" ("//host//stg1" outside 0 to 3).
  std::string getRequestXMLHostPath() const;
  static std::optional<std::string> getActionKeyStrWithActionKey(int action);

  // The local copy of the configuration.
  static std::string requestConfigFolder();
  static std::string requestConfigPath();

  const std::shared_ptr<KVInterface_Xml>& interface_Xml() const { return interfaceXml_; }
  void setInterface_Xml(std::shared_ptr<KVInterface_Xml> document) { interfaceXml_ = std::move(document); }

  VmrEnvTools(const VmrEnvTools&) = delete;
  VmrEnvTools& operator=(const VmrEnvTools&) = delete;

 private:
  VmrEnvTools();
  void setEnvFlagAndDesc(unsigned env);
  void setThirdDataForEnv(unsigned env);
  std::shared_ptr<KVInterface_Xml> document();

  unsigned envFlag_ = 0;
  std::string envDesc_;
  std::string certificateKey_;
  std::string analyticsAppKey_;
  std::string userSecurityKey_;
  std::string pkcs12Password_;
  std::shared_ptr<KVInterface_Xml> interfaceXml_;
};
