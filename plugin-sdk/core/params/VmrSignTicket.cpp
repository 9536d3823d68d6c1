#include "plugin-sdk/core/params/VmrSignTicket.h"

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"

std::shared_ptr<VmrSignTicket> VmrSignTicket::create() {
  return std::shared_ptr<VmrSignTicket>(new VmrSignTicket(VmrTools::getTimestampString()));
}

std::string VmrSignTicket::getSignTicket() const {
  const auto login = VelmoraLib::share()->loginInfo();
  if (login->ssoTicket.empty() || login->sessionSecret.empty()) return "";
  return KVInterface_Crypt::Encrypt_HmacSha1(login->sessionSecret, login->ssoTicket + timestamp_).value_or("");
}

std::string VmrSignTicket::getMcSign() const {
  const std::string secret = VmrGlobalVar::sharedVmrGlobalVar()->mcSecret();
  if (secret.empty()) return "";
  const std::string text = "pushAppId=" + VmrParamTools::getMessageCenterAppId().value_or("") +
                           "&timestamp=" + timestamp_ + "&mcSecret=" + secret;
  return KVInterface_Crypt::Encrypt_HmacSha1(VmrSettings::current().messageCenterSignKey, text).value_or("");
}
