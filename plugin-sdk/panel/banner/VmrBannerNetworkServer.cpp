/*
 * Supplies the address and the body of the banner request, both taken from shared helpers; a
 * missing address is logged as empty text but still returned as missing.
 */
#include "plugin-sdk/panel/banner/VmrBannerNetworkServer.h"

#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/state/VmrLog.h"

std::optional<std::string> VmrBannerNetworkServer::getURLString() {
  auto url = VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kGetSdkOperateBanner);
  VMR_LOG("返回banner接口地址 = " + url.value_or(""));
  return url;
}

std::optional<platform::Json> VmrBannerNetworkServer::getPostData() {
  VMR_LOG("banner postdata");  // the parameters' values stay out of the log
  return VmrParamTools::getCommonParam();
}
