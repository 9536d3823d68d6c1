/*
 * Runs one encrypted request for the user's details and turns the reply into a flag and a
 * notification. The control passes from requestUserInfo through handleResponse, which checks the
 * outer reply, to handleUserInfoResult, which decrypts the inner one. The key drawn while the
 * parameters are made is kept in the instance and is needed for the decryption, so an instance
 * must not start a second request before its first reply is handled. Each failure on the way ends
 * with a return and leaves the flag alone.
 */
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterGetRUQUserInfo.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/params/VmrAESUtil.h"
#include "plugin-sdk/core/params/VmrEncryptedPost.h"
#include "plugin-sdk/core/request/VmrHttpRequest.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {
// A non-empty string entry, else "".
std::string textOf(const platform::Json& object, const char* key) { return platform::value::getString(object, key); }
}  // namespace

std::shared_ptr<VmrPersonalCenterGetRUQUserInfo> VmrPersonalCenterGetRUQUserInfo::create() {
  // The constructor is private, which rules out make_shared. The shared_ptr is needed because
  // requestUserInfo calls shared_from_this.
  return std::shared_ptr<VmrPersonalCenterGetRUQUserInfo>(new VmrPersonalCenterGetRUQUserInfo());
}

VmrPersonalCenterGetRUQUserInfo::~VmrPersonalCenterGetRUQUserInfo() {
  VMR_LOG("dealloc of VmrPersonalCenterGetRUQUserInfo");
}

void VmrPersonalCenterGetRUQUserInfo::registerRequester() {
  // A new instance per call keeps the keys of overlapping requests apart. With nothing to send it
  // is destroyed right after the call.
  VmrPanelSeam::setUserInfoRequester([] { create()->requestUserInfo(); });
}

void VmrPersonalCenterGetRUQUserInfo::requestUserInfo() {
  auto login = VelmoraLib::share()->loginInfo();
  // Both values are required; one of them alone sends nothing.
  if (login->ssoTicket.empty() || login->sessionSecret.empty()) {
    VMR_LOG("维莫拉ssoti为空或者维莫拉sessionSecret为空不请求个人中心头像等信息");
    return;
  }
  const std::string url =
      VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kGetUserInfoCenter).value_or("");
  // Network status 4 gets the longer limit of 30, every other status 10.
  const double timeOut = VmrTools::currentNetworkStatus() == 4 ? 30 : 10;
  auto self = shared_from_this();  // lives until its reply is handled
  VmrHttpRequest::sharedVmrHttpRequest()->postRequestWithURL(
      url, getParameterDic(), timeOut,
      [self](const platform::Json& info, bool isError) { self->handleResponse(info, isError); });
}

platform::Json VmrPersonalCenterGetRUQUserInfo::getParameterDic() {
  VmrEncryptedPost::Made made = VmrEncryptedPost::make(kApplicationCode);
  // Overwrites the key of an earlier call, after which a reply to that call can no longer be
  // decrypted.
  randomPublicKey_ = std::move(made.randomPublicKey);
  made.postData["access_type"] = "3";
  return std::move(made.postData);
}

void VmrPersonalCenterGetRUQUserInfo::handleResponse(const platform::Json& info, bool isError) {
  if (isError) {
    VMR_LOG_WARNING("个人中心请求失败");
    return;
  }
  // The entry "data" of the reply information is itself JSON text, so it is parsed a second time
  // here. Text that does not parse gives null, which has no "code" and ends in the next check.
  const platform::Json reply = platform::value::parseJsonOrNull(platform::value::getString(info, "data"));
  if (!platform::text::equalsIgnoreCase(textOf(reply, "code"), "0")) {
    VMR_LOG_WARNING("code不等于0个人中心请求失败");
    return;
  }
  VMR_LOG("个人中心请求成功");
  const std::string cipher = textOf(reply, "data");
  if (cipher.empty()) return;
  handleUserInfoResult(cipher);
}

std::string VmrPersonalCenterGetRUQUserInfo::handleResultString(const std::string& text) {
  std::string cleaned = platform::text::trim(text);
  // Base64 text may be wrapped over lines: " QUJD\r\nREVG\n" becomes "QUJDREVG". Trimming alone
  // would leave the break in the middle.
  std::erase_if(cleaned, [](char c) { return c == '\r' || c == '\n'; });
  return cleaned;
}

void VmrPersonalCenterGetRUQUserInfo::handleUserInfoResult(const std::string& cipherText) {
  const auto plain = VmrAESUtil::AES128Decrypt(handleResultString(cipherText), randomPublicKey_);
  // A failed decryption becomes empty text, which does not parse, and so ends in the same check as
  // a wrong format.
  const platform::Json decrypted = platform::value::parseJsonOrNull(plain.value_or(""));
  // The fields sit one level down, as in {"data": {"isRUQUser": "Y", "name": "..."}}.
  const platform::Json data = decrypted.is_object() && decrypted.contains("data") ? decrypted["data"] : nullptr;
  if (!data.is_object()) {
    VMR_LOG("个人中心处理参数处理错误，后台返回的一帐通用户信息格式不可转为NSDictionary");
    return;
  }
  const std::string name = textOf(data, "name");
  const std::string headurl = textOf(data, "headurl");
  // Stored before the user's kind is checked, so the ticket is kept for both kinds.
  accessTicket_ = textOf(data, "accessTicket");
  if (platform::text::equalsIgnoreCase(textOf(data, "isRUQUser"), "Y")) {
    VMR_LOG("-----user info arrived");
    postUserInfoNotification(platform::Json{{"name", name}, {"headurl", headurl}});
    return;
  }
  // Other users get no notification; the flag is cleared at once, not through the queue.
  VmrGlobalVar::sharedVmrGlobalVar()->setIsRUQUser(false);
}

void VmrPersonalCenterGetRUQUserInfo::postUserInfoNotification(const platform::Json& userInfo) {
  // Keeps the instance alive until the block has run, as the notification carries its bare
  // pointer.
  auto self = shared_from_this();
  platform::DispatchQueue::main()->async([self, userInfo] {
    // Set before the post, so that an observer reading the flag already finds it true.
    VmrGlobalVar::sharedVmrGlobalVar()->setIsRUQUser(true);
    platform::NotificationCenter::defaultCenter().post(kUserInfoNotification, self.get(), userInfo);
  });
}
