#include "plugin-sdk/core/principal/VmrUserPrincipalBySignNetworkServer.h"

#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/params/VmrEncryptedPost.h"

std::optional<std::string> VmrUserPrincipalBySignNetworkServer::getURLString() {
  return VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kGetUserPrincipalBySign);
}

std::optional<platform::Json> VmrUserPrincipalBySignNetworkServer::getPostData() {
  VmrEncryptedPost::Made made = VmrEncryptedPost::make(kApplicationCode);
  randomPublicKey_ = std::move(made.randomPublicKey);
  return std::move(made.postData);
}
