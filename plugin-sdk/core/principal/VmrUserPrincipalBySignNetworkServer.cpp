#include "plugin-sdk/core/principal/VmrUserPrincipalBySignNetworkServer.h"

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/params/VmrAESUtil.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/params/VmrSignTicket.h"
#include "plugin-sdk/core/tools/VmrTools.h"

std::optional<std::string> VmrUserPrincipalBySignNetworkServer::getURLString() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kGetUserPrincipalBySign);
}

std::optional<platform::Json> VmrUserPrincipalBySignNetworkServer::getPostData() {
  platform::Json inner = VmrParamTools::getCommonParam();
  const std::string ticket = VelmoraLib::share()->loginInfo()->ssoTicket;
  auto sign = VmrSignTicket::create();
  const std::string signature = sign->getSignTicket();

  randomPublicKey_ = VmrTools::getRandomNumberWithBit(2);
  std::string accessKey, accessSign;
  if (auto certificate = VmrTools::getRsaCertificateData(false))
    accessKey = KVInterface_Crypt::Encrypt_RSA_WithPKCS1(randomPublicKey_, *certificate).value_or("");
  auto pkcs12 = VmrTools::getRsaCertificateData(true);
  auto password = VmrEnvTools::sharedVmrEnvTools()->getThirdData(3);
  if (pkcs12 && password)
    accessSign = KVInterface_Crypt::RawSign_RSA_WithPKCS1SHA1(randomPublicKey_, *pkcs12, *password).value_or("");

  inner["appId"] = kApplicationCode;
  inner["appName"] = kApplicationCode;
  inner["ssoTicket"] = ticket;
  inner["signature"] = signature;
  inner["timestamp"] = sign->timestamp();
  inner["_t"] = sign->timestamp();
  const std::string accessText =
      VmrAESUtil::AES128Encrypt(platform::value::toJsonString(inner), randomPublicKey_).value_or("");

  return platform::Json{{"appId", kApplicationCode},
                        {"appName", kApplicationCode},
                        {"access_sign", accessSign},
                        {"access_k", accessKey},
                        {"access_t", accessText}};
}
