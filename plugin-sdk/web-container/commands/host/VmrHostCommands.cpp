#include "plugin-sdk/web-container/commands/host/VmrHostCommands.h"

#include "hybrid-framework/parser/KVInterface_Parser.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/commands/VmrCommandValues.h"
#include "plugin-sdk/web-container/commands/analytics/VmrAppLoadingList.h"
#include "plugin-sdk/web-container/commands/host/VmrH5PluginRegistry.h"
#include "plugin-sdk/web-container/commands/host/VmrWebPluginInvokeHostAppContent.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

using platform::Json;
using vmr::commands::exists;
using vmr::commands::nonEmptyText;
using vmr::commands::textOf;

namespace {

std::shared_ptr<VmrGlobalVar> state() { return VmrGlobalVar::sharedVmrGlobalVar(); }

void h5InvokeHostApp(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json& request = *call.parameters();
  auto host = VelmoraLib::share()->delegate();
  if (request.is_object()) {
    if (!exists(request, "exParams")) return call.reportError(VmrBridgeError::BadArguments);
    const Json& exParams = request["exParams"];
    const Json parsed =
        exParams.is_string() ? KVInterface_Parser::parseJSONString(exParams.get<std::string>()).value_or(nullptr) : exParams;
    if (!host || !host->respondsToOnHostAppNativeHandle()) return;
    VmrWebPluginInvokeHostAppContent::setWaitingRequest(call);
    host->onHostAppNativeHandle(parsed);
  } else if (request.is_string()) {
    if (!host || !host->respondsToOnInterceptOpenHostPlugin()) return;
    call.succeed("success");
    if (auto open = state()->webViewController()) open->navigateCloseActionWithType(VmrCloseType::Close);
    host->onInterceptOpenHostPlugin(request);
  }
}

void getExtraParamFromHostApp(const VmrPageCall& call) {
  if (!call.checkLength(1)) return;
  call.succeed(state()->extraParamToH5FromHostApp());
}

void h5InvokePlugin(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* p = call.objectParameters();
  if (!p) return;
  auto method = VmrH5PluginRegistry::find(nonEmptyText(*p, "class"), nonEmptyText(*p, "method"));
  if (!method) return;
  if (auto text = method(call.arguments(), {call.pageController()})) call.succeed(*text);
}

void openNewPlugin(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* p = call.objectParameters();
  if (!p) return;
  const std::string owner = nonEmptyText(*p, "ownerPluginId");
  const std::string url = nonEmptyText(*p, "url");
  // An address is opened in the container: http and https only ("" leaves the item without one).
  if (!url.empty() && !VmrPageCommand::isWebAddress(url)) return call.reportError(VmrBridgeError::BadArguments);
  const Json* parameter = platform::value::find(state()->voiceParamsDic(), nonEmptyText(*p, "paramId"));
  state()->setCurrentParmas(parameter && parameter->is_string() ? parameter->get<std::string>() : std::string());
  auto center = VmrPluginCenterSeam::shared();
  auto item = center->getPluginListItemPluginId(owner);
  if (!item) return call.failWithObject({{"code", "1001"}, {"message", "插件不存在"}});
  item->url = url;
  center->openWebViewWithPluginModel(item, true);
}

void getParamsData(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const std::string& parameters = state()->currentParmas();
  if (!parameters.empty()) return call.succeed(parameters);
  call.failWithObject({{"code", "1005"}, {"message", "SDK异常"}});
}

// The code of "openApp" for a package: "0" opened, "5" listed as installed
// but not openable, "2" not decided by the list.
std::string openAppCode(const std::string& package) {
  const auto apps = VmrAppLoadingList::read();
  if (!apps) return "2";
  for (const Json& entry : *apps) {
    if (!entry.is_object() || nonEmptyText(entry, "iosPkg") != package) continue;
    if (VmrAppLoadingList::canOpen(package)) {
      platform::ui::Application::shared().openURL(VmrAppLoadingList::schemeURL(package));
      return "0";
    }
    if (nonEmptyText(entry, "isInstalled") == "Y") return "5";
  }
  return "2";
}

void openApp(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* p = call.objectParameters();
  if (!p) return;
  const std::string package = nonEmptyText(*p, "package");
  if (package.empty()) return call.failWithObject({{"code", "4"}, {"message", "package为空"}});
  const std::string code = openAppCode(package);
  if (code == "0") return call.succeedWithObject({{"code", "0"}, {"message", "打开app成功"}});
  call.failWithObject({{"code", code}, {"message", code == "2" ? "sdk下载列表里无此app" : ""}});
}

bool isListedPackage(const std::string& package) {
  const auto apps = VmrAppLoadingList::read();
  if (!apps || package.empty()) return false;
  for (const Json& entry : *apps)
    if (entry.is_object() && nonEmptyText(entry, "iosPkg") == package) return true;
  return false;
}

void getAppInstalled(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* p = call.objectParameters();
  if (!p) return;
  const std::string package = textOf(*p, "package");
  const bool ios = platform::text::equalsIgnoreCase(nonEmptyText(*p, "deviceType"), "IOS");
  const bool installed = ios && isListedPackage(package) && VmrAppLoadingList::canOpen(package);
  call.succeedWithObject({{"result", installed ? "true" : "false"}});
}

}  // namespace

void VmrHostCommands::addCommands() {
  VmrPageCommand::addCommand("h5InvokeHostApp", h5InvokeHostApp);
  VmrPageCommand::addCommand("getExtraParamFromHostApp", getExtraParamFromHostApp);
  VmrPageCommand::addCommand("h5InvokePlugin", h5InvokePlugin);
  VmrPageCommand::addCommand("openNewPlugin", openNewPlugin);
  VmrPageCommand::addCommand("getParamsData", getParamsData);
  VmrPageCommand::addCommand("openApp", openApp);
  VmrPageCommand::addCommand("getAppInstalled", getAppInstalled);
}
