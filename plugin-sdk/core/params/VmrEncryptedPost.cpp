#include "plugin-sdk/core/params/VmrEncryptedPost.h"

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/params/VmrAESUtil.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/params/VmrSignTicket.h"
#include "plugin-sdk/core/tools/VmrTools.h"

VmrEncryptedPost::Made VmrEncryptedPost::make(const std::string& applicationCode) {
  platform::Json inner = VmrParamTools::getCommonParam();
  const std::string ticket = VelmoraLib::share()->loginInfo()->ssoTicket;
  auto sign = VmrSignTicket::create();
  const std::string signature = sign->getSignTicket();

  Made made;
  made.randomPublicKey = VmrTools::getRandomNumberWithBit(2);
  std::string accessKey, accessSign;
  if (auto certificate = VmrTools::getRsaCertificateData(false))
    accessKey = KVInterface_Crypt::Encrypt_RSA_WithPKCS1(made.randomPublicKey, *certificate).value_or("");
  auto pkcs12 = VmrTools::getRsaCertificateData(true);
  auto password = VmrEnvTools::sharedVmrEnvTools()->getThirdData(3);
  if (pkcs12 && password)
    accessSign = KVInterface_Crypt::RawSign_RSA_WithPKCS1SHA1(made.randomPublicKey, *pkcs12, *password).value_or("");

  inner["appId"] = applicationCode;
  inner["appName"] = applicationCode;
  inner["ssoTicket"] = ticket;
  inner["signature"] = signature;
  inner["timestamp"] = sign->timestamp();
  inner["_t"] = sign->timestamp();
  const std::string accessText =
      VmrAESUtil::AES128Encrypt(platform::value::toJsonString(inner), made.randomPublicKey).value_or("");

  made.postData = platform::Json{{"appId", applicationCode},
                                 {"appName", applicationCode},
                                 {"access_sign", accessSign},
                                 {"access_k", accessKey},
                                 {"access_t", accessText}};
  return made;
}
