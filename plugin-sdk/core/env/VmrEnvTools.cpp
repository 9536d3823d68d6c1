/*
 * Holds the chosen environment with its label and values, and turns action indexes into URLs by
 * two lookups in one parsed document. The document is read on the first lookup and holds the hosts
 * of all environments, so changing the environment changes the next URL without a reload. The host
 * path, the label and the download URL all follow envFlag_. A piece missing at any step of a
 * lookup gives no URL rather than a partial one.
 */
#include "plugin-sdk/core/env/VmrEnvTools.h"

#include <array>

#include "hybrid-framework/parser/KVInterface_Xml.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/Alert.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {

// The position is the action index, so the order must match the Action enum, and the text is the
// element's name in the configuration: index 2 looks up "getGenericCfg". The array size must equal
// the number of names, as surplus places would hold null pointers, from which no string can be
// made.
constexpr std::array<const char*, 16> kActionNames = {
    "getAppLoadingList", "getBlueOperationMsg", "getGenericCfg", "pullMsg",   "getPluginList",     "isOpen",
    "velmora_config_ios", "getuserInfo_center", "getVoiceCommandMapperList", "ruqUpgrade", "ruqLogin", "msp",
    "getOperationMagnet", "getuserprincipalbysign", "getSdkOperateBanner", "getNewWebCacheManifest",
};

// A text entry of a lookup's dictionary.
std::optional<std::string> textOf(const platform::Json& dictionary, const std::string& key) {
  // An entry that is present but not text counts as missing, so the conversion below cannot meet a
  // wrong type.
  auto it = dictionary.find(key);
  if (it == dictionary.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::shared_ptr<VmrEnvTools> VmrEnvTools::sharedVmrEnvTools() {
  static platform::ProcessInstance<VmrEnvTools> instance;
  return instance.get([] { return std::shared_ptr<VmrEnvTools>(new VmrEnvTools()); });
}

// Fills the label and the values for production at once; envFlag_ starts at 0 by itself, but the
// rest would stay empty until the host chose an environment.
VmrEnvTools::VmrEnvTools() { setVelmoraEnv(0); }

void VmrEnvTools::setVelmoraEnv(unsigned env) {
  setEnvFlagAndDesc(env);
  setThirdDataForEnv(env);
}

void VmrEnvTools::setEnvFlagAndDesc(unsigned env) {
  envFlag_ = env;
  switch (env) {
    case 0: envDesc_ = "生产环境"; break;
    case 2: envDesc_ = "Stg2测试环境"; break;
    case 3: envDesc_ = "Uat环境"; break;
    // Takes 1 and everything above 3, matching the fallback in getRequestXMLHostPath: environment
    // 7 is labelled and resolved as the first test stage.
    default: envDesc_ = "Stg1测试环境"; break;
  }
}

void VmrEnvTools::setThirdDataForEnv(unsigned env) {
  // Also keeps the index within the environments array. The flag has already been changed by then,
  // so after 3 and then 9 envFlag_ reads 9 beside the values of 3.
  if (env > 3) return;
  const auto values = VmrSettings::current().environments[env];
  certificateKey_ = values.certificateKey;
  analyticsAppKey_ = values.analyticsAppKey;
  userSecurityKey_ = values.userSecurityKey;
  pkcs12Password_ = values.pkcs12Password;
}

std::optional<std::string> VmrEnvTools::getThirdData(int index) const {
  switch (index) {
    case 0: return certificateKey_;
    case 1: return analyticsAppKey_;
    case 2: return userSecurityKey_;
    case 3: return pkcs12Password_;
    default: return std::nullopt;
  }
}

std::string VmrEnvTools::requestConfigFolder() { return VmrTools::baseFolderPath() + "/requestConfig"; }

std::string VmrEnvTools::requestConfigPath() { return requestConfigFolder() + "/" + kConfigFileName; }

std::optional<std::string> VmrEnvTools::getActionKeyStrWithActionKey(int action) {
  // The test for negatives must come before the cast, which would turn -1 into a huge index. With
  // 16 names, 15 is the last valid index and 16 gives nothing.
  if (action < 0 || action >= static_cast<int>(kActionNames.size())) return std::nullopt;
  return kActionNames[static_cast<std::size_t>(action)];
}

std::string VmrEnvTools::getRequestXMLHostPath() const {
  switch (envFlag_) {
    case 0: return "//host//prd";
    case 2: return "//host//stg2";
    case 3: return "//host//uat";
    default: return "//host//stg1";
  }
}

std::shared_ptr<KVInterface_Xml> VmrEnvTools::document() {
  // Only a successful parse is cached. After a missing, unreadable or malformed file the member
  // stays empty, so the next lookup reads the file again and picks up a copy written in the
  // meantime.
  if (interfaceXml_) return interfaceXml_;
  const std::string path = requestConfigPath();
  if (!platform::FileManager::fileExistsAtPath(path)) {
    VMR_LOG(std::string("沙盒中不存在") + kConfigFileName);
    return nullptr;
  }
  platform::FileStatus error;
  auto text = platform::FileManager::stringWithContentsOfFile(path, &error);
  if (!text) {
    VMR_LOG_WARNING("XML文件读取出错：" + error.message);
    return nullptr;
  }
  auto parsed = KVInterface_Xml::initWithXMLString(*text);
  if (!parsed->hasDocument()) {
    VMR_LOG_WARNING("XML文件读取出错：the file is not an XML document");
    return nullptr;
  }
  interfaceXml_ = parsed;
  return interfaceXml_;
}

// For index 4 in environment 0, "//action//getPluginList" might give the path "/list.do" and the
// server key "main"; "//host//prd" then gives the base URL stored under "main", and the two are
// joined. The server key is the link between both lookups, so the same action can lead to a
// different server in each environment.
std::optional<std::string> VmrEnvTools::getRequestUrlWithAction(int action) {
  auto xml = document();
  if (!xml) return std::nullopt;
  auto name = getActionKeyStrWithActionKey(action);
  if (!name) return std::nullopt;
  auto entry = xml->getXMLElementDictionaryValueForXPath("//action//" + *name);
  if (!entry) return std::nullopt;
  auto path = textOf(*entry, "action");
  auto serverKey = textOf(*entry, "host");
  if (!path || !serverKey) return std::nullopt;
  auto hosts = xml->getXMLElementDictionaryValueForXPath(getRequestXMLHostPath());
  if (!hosts) return std::nullopt;
  auto base = textOf(*hosts, *serverKey);
  if (!base) return std::nullopt;  // a server key the environment lacks gives no URL
  // Nothing is inserted between the parts, so the slash has to come from the configuration: a base
  // ending in "/p" and "/list.do" end in "/p/list.do".
  return *base + *path;
}

std::optional<std::string> VmrEnvTools::getRequestURLConfigPath() const {
  if (envFlag_ > 3) {
    platform::ui::AlertView::initWithTitle("警告", "此环境的在线配置文件地址没有设置", {}, std::string("知道了"))->show();
    return std::nullopt;
  }
  const auto settings = VmrSettings::current();
  // Environments 1 and 2 use the test host, 0 and 3 the production host. The reference points into
  // settings, which must therefore stay a named local until the return.
  const std::string& host = (envFlag_ == 1 || envFlag_ == 2) ? settings.configTestHost : settings.configProductionHost;
  if (host.empty()) return std::nullopt;
  // No slash is added here, so the configured host has to end with one.
  return host + "sdkcfg/vmrc/VelmoraRequestConfig.xml";
}
