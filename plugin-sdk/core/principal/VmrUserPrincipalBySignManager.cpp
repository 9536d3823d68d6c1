#include "plugin-sdk/core/principal/VmrUserPrincipalBySignManager.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/params/VmrAESUtil.h"
#include "plugin-sdk/core/state/VmrLog.h"

std::shared_ptr<VmrNetworkServer> VmrUserPrincipalBySignManager::networkServer() {
  if (!network_) network_ = std::make_shared<VmrUserPrincipalBySignNetworkServer>();
  return network_;
}

void VmrUserPrincipalBySignManager::answer(const std::string& info) {
  if (auto listener = delegate()) listener->getUserLoginStateSuccessInfo(info);
}

bool VmrUserPrincipalBySignManager::checkIsDownloadData() {
  auto login = VelmoraLib::share()->loginInfo();
  if (login->ssoTicket.empty() || login->sessionSecret.empty()) {
    answer(R"({"code":"kVmrUserUnLogin"})");
    return false;
  }
  return true;
}

std::string VmrUserPrincipalBySignManager::handleResultString(const std::string& text) {
  std::string cleaned = platform::text::trim(text);
  std::erase_if(cleaned, [](char c) { return c == '\r' || c == '\n'; });
  return cleaned;
}

void VmrUserPrincipalBySignManager::handleResponseInfo(const std::optional<platform::Json>& info) {
  if (!info || info->is_null()) {
    VMR_LOG("UserPrincipalBySign返回数据为nil");
    handleResponseErrorInfo(std::nullopt);
    return;
  }
  const platform::Json reply = platform::value::parseJsonOrNull(platform::value::getString(*info, "data"));
  if (!reply.is_object()) {  // no envelope to judge: the reply cannot be read
    handleResponseErrorInfo(platform::Json{{"data", "请求失败"}});
    return;
  }
  const platform::Json* code = platform::value::find(reply, "code");
  const std::string codeText = code && code->is_string() ? code->get<std::string>() : std::string();
  if (code && code->is_string() && platform::text::equalsIgnoreCase(codeText, "0")) {
    const std::string payload = handleResultString(platform::value::getString(reply, "data"));
    auto decrypted = VmrAESUtil::AES128Decrypt(payload, network_ ? network_->randomPublicKey() : "");
    if (!decrypted || decrypted->empty()) {
      handleResponseErrorInfo(platform::Json{{"data", "解密数据为空"}});
      return;
    }
    answer(*decrypted);
    return;
  }
  if (code && code->is_string() && platform::text::equalsIgnoreCase(codeText, "910005")) {
    answer(R"({"code":"kVmrUserLoginOutTime"})");
    return;
  }
  if (!VelmoraLib::share()->loginInfo()->ssoTicket.empty()) {
    answer(R"({"code":"kVmrUserPrincipalBySignException"})");
    return;
  }
  handleResponseErrorInfo(platform::Json{{"data", "请求失败"}});
}

void VmrUserPrincipalBySignManager::handleResponseErrorInfo(const std::optional<platform::Json>& info) {
  VmrModelManager::handleResponseErrorInfo(info);
  if (auto listener = delegate()) listener->getUserLoginStateFialInfo();
  // The status, or the SDK's own reason; never a reply body.
  std::string what = errorSummary(info);
  if (info && !info->contains("status") && !info->contains("header")) what = platform::value::getString(*info, "data");
  VMR_LOG_WARNING("请求UserPrincipalBySign信息失败:" + what);
}
