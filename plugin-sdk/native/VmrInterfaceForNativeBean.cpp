#include "plugin-sdk/native/VmrInterfaceForNativeBean.h"

#include <regex>

#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "hybrid-framework/bridge/KVScript.h"
#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/params/VmrEncode.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/native/VmrGetPluginTool.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

namespace {

// A text parameter; "" when missing, not a text or empty.
std::string textParam(const platform::Json& params, const char* key) {
  if (!params.is_object()) return "";
  auto found = params.find(key);
  return found != params.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string encoded(const std::string& text) { return VmrEncode::encodeURL(text); }

std::string hmac(const std::string& key, const std::string& text) {
  return KVInterface_Crypt::Encrypt_HmacSha1(key, text).value_or("");
}

bool isScriptName(const std::string& name) {
  static const std::regex plainName("[A-Za-z_$][A-Za-z0-9_$.]*");
  return std::regex_match(name, plainName);
}

}  // namespace

void VmrInterfaceForNativeBean::vmrNativePluginCloseWithType(std::int64_t type, const platform::Json& paramData) {
  VmrPluginCenterSeam::shared()->closePluginView();
  switch (static_cast<VmrNativeCloseType>(type)) {
    case VmrNativeCloseType::BackToLogin:
      VmrTools::onBackToLogin();
      break;
    case VmrNativeCloseType::ForgetPlugin:
      vmrClearNativePluginData();
      break;
    case VmrNativeCloseType::UnifiedLogin:
      getZQWRUQLoginWebViewToLoginWithParams(paramData);
      break;
    case VmrNativeCloseType::AddPhone:
      getAddRuqPhoneWebViewWithParams(paramData);
      break;
    default:
      break;
  }
}

std::optional<std::string> VmrInterfaceForNativeBean::pageCallScript(const platform::Json& dict) {
  const std::string name = textParam(dict, "jsName");
  const std::string argument = textParam(dict, "jsonObjString");
  if (!isScriptName(name)) {
    VMR_LOG_WARNING("___插件native SDk调用H5失败：方法名不合法");
    return std::nullopt;
  }
  if (textParam(dict, "isJsonObject") == "YES") {
    if (!platform::value::parseJson(argument)) {
      VMR_LOG_WARNING("___插件native SDk调用H5失败：参数不是JSON");
      return std::nullopt;
    }
    return name + "(" + argument + ");";
  }
  return name + "('" + kv_script::escapeForSingleQuotes(argument) + "');";
}

void VmrInterfaceForNativeBean::vmrNativePluginCallH5(const platform::Json& dict) {
  auto script = pageCallScript(dict);
  if (!script) return;
  auto container = VmrGlobalVar::sharedVmrGlobalVar()->webViewController();
  auto webView = container ? container->hybidWebView() : nullptr;
  if (!webView) {
    VMR_LOG_WARNING("___插件native SDk调用H5失败：原因是维莫拉SDK当前不存在WebView");
    return;
  }
  webView->stringByEvaluatingJavaScriptFromString(*script);
}

void VmrInterfaceForNativeBean::vmrClearNativePluginData() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setPluginListItem(nullptr);
  state->setPluginOpenType("");
}

void VmrInterfaceForNativeBean::getZQWRUQLoginWebViewToLoginWithParams(const platform::Json& params) {
  auto item = VmrGlobalVar::sharedVmrGlobalVar()->pluginListItem();
  if (!params.is_object() || params.empty() || !item) {
    VMR_LOG("插件调统一登录页面参数为空或没有当前插件, 不打开");
    return;
  }
  const std::string ownUrl = item->url;
  if (const std::string address = textParam(params, "zqwLoginURL"); !address.empty()) {
    item->url = address;
  } else {
    auto loginPage = VmrTools::getRuqLoginUrl();
    if (!loginPage) {
      VMR_LOG("统一登录页面地址没有配置, 不打开");
      return;
    }
    const std::string ticket = textParam(params, "acessticket"), appId = textParam(params, "appid");
    const std::string key = textParam(params, "securityKey"), target = textParam(params, "targetAppId");
    const std::string loginType = platform::text::trim(textParam(params, "loginType"));
    const std::string time = VmrTools::getTimestampString();
    const std::string suffix = loginType.empty() ? "" : "&loginType=" + loginType;
    const std::string context = "appId=" + appId + "&timestamp=" + time + "&vorbAppId=" + target +
                                "&returnURL=" + ownUrl + "&registerURL=" + suffix;
    const std::string signature = hmac(key, context);
    const std::string query = "appId=" + encoded(appId) + "&timestamp=" + time + "&vorbAppId=" + encoded(target) +
                              "&returnURL=" + encoded(ownUrl) + "&registerURL=&signType=SHA1";
    const std::string encodedSuffix = loginType.empty() ? "" : "&loginType=" + encoded(loginType);
    item->url = *loginPage + "?" + query + "&signature=" + encoded(signature) + "&acessticket=" + encoded(ticket) +
                encodedSuffix;
  }
  item->url4BadNetWork = item->url;
  VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(item, false);
  item->url = ownUrl;
}

void VmrInterfaceForNativeBean::getAddRuqPhoneWebViewWithParams(const platform::Json& params) {
  auto item = VmrGlobalVar::sharedVmrGlobalVar()->pluginListItem();
  const std::string ticket = textParam(params, "acessticket"), key = textParam(params, "securityKey");
  if (ticket.empty() || key.empty()) {
    VMR_LOG("插件:" + (item ? item->pluginUid : std::string()) + "调补充手机号页面参数为空~直接返回");
    return;
  }
  auto upgrade = VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(VmrEnvTools::kRuqUpgrade);
  if (!upgrade) {
    VMR_LOG("补充手机号页面地址没有配置, 不打开");
    return;
  }
  const std::string url = item ? item->url : std::string();
  const std::string uid = item ? item->pluginUid : std::string();
  const std::string appId = url == VmrGetPluginTool::wifiPluginURL() ? "10167" : "10166";
  const std::string time = VmrTools::getTimestampString();
  const std::string context =
      "appId=" + appId + "&timestamp=" + time + "&vorbAppId=" + uid + "&returnURL=" + url + "&upgradeFlag=32";
  const std::string signature = hmac(key, context);
  auto page = std::make_shared<VmrPluginListItem>();
  page->url = *upgrade + "?signType=SHA1&upgradeFlag=32&signature=" + encoded(signature) + "&appId=" + encoded(appId) +
              "&timestamp=" + encoded(time) + "&vorbAppId=" + encoded(uid) + "&accessTicket=" + encoded(ticket) +
              "&returnURL=" + encoded(url);
  VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(page, false);
}
