#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "standin/plugin-page/VmrContainerHarness.h"

#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"
#include "plugin-sdk/web-container/bridge/VmrPageTrust.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "standin/servers/LocalServer.h"

using platform::Json;

namespace standin {

namespace {

constexpr const char* kRecorderScript = R"JS(
var recorded = [];
function record(name) { return function (value) { recorded.push([name, typeof value, value]); }; }
var ok = record('ok'), fail = record('fail'), onCallVmrNativeError = record('onCallVmrNativeError');
var harness = {
  navigate: function (url, byLocation) {
    if (byLocation) { window.location.href = url; return; }
    var frame = document.createElement('iframe');
    frame.style.display = 'none';
    frame.src = url;
    document.body.appendChild(frame);
    frame.parentNode.removeChild(frame);
  },
  callnative: function (method, args, byLocation) {
    harness.navigate('callnative://' + method + '/' + encodeURIComponent(JSON.stringify(args)), byLocation);
  }
};
)JS";

}  // namespace

VmrContainerHarness::VmrContainerHarness(standin::LocalServer& server)
    : server_(server), item_(std::make_shared<VmrPluginListItem>()) {
  item_->pluginUid = "harness";
  item_->h5Cacheable = "N";
  item_->h5BaseUrl = server_.baseUrl() + "/harness";
  item_->url = pageUrl();
}

VmrContainerHarness::~VmrContainerHarness() {
  if (window_) window_->setHidden(true);
}

std::string VmrContainerHarness::pageUrl() const { return server_.url(kPagePath); }

std::string VmrContainerHarness::pageHtml(const std::string& body) {
  return std::string("<html><head><meta charset=\"utf-8\"><script>") + kRecorderScript + "</script></head><body>" +
         body + "</body></html>";
}

bool VmrContainerHarness::open() {
  auto reply = standin::Reply::text(pageHtml(body_));
  reply.contentType = "text/html; charset=utf-8";
  server_.route(kPagePath, reply);

  VmrPanelServices::install();
  VmrWebContainer::installDefaults();
  VmrPluginCenter::install();
  window_ = platform::ui::Window::create();
  host_ = platform::ui::ViewController::create();
  window_->setRootViewController(host_);
  window_->makeKeyAndVisible();
  VmrGlobalVar::sharedVmrGlobalVar()->setSuperController(host_);

  VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(item_, host_, false);
  controller_ = VmrGlobalVar::sharedVmrGlobalVar()->webViewController();
  if (!controller_) return false;
  auto& loop = platform::RunLoop::main();
  // The opener presents with an animation, which the manual clock runs only when moved on.
  if (loop.manualClock()) loop.advance(platform::ui::ViewController::kTransitionDuration);
  loop.runUntil([this] {
    return !controller_->isInTransition() && controller_->hybidWebView() &&
           !controller_->willLoadingUrlString().empty() && !controller_->hybidWebView()->loading();
  });
  return evaluate("typeof recorded") == "object";
}

void VmrContainerHarness::callnative(const std::string& method, const Json& arguments, Via via) {
  evaluate("harness.callnative(" + Json(method).dump() + ", " + arguments.dump() + ", " +
           (via == Via::Location ? "true" : "false") + ")");
}

void VmrContainerHarness::callnativeURL(const std::string& url, Via via) {
  evaluate("harness.navigate(" + Json(url).dump() + ", " + (via == Via::Location ? "true" : "false") + ")");
}

void VmrContainerHarness::callTessarin(const std::string& method, const Json& arguments) {
  Json message = Json::object();
  message["action"] = method;
  message["arguments"] = arguments;
  message["callback"] = method;
  evaluate("Tessarin_NATIVE.callnative(" + Json(message.dump()).dump() + ")");
}

bool VmrContainerHarness::addHostTrustedOrigin(const std::string& origin) {
  auto path = VmrTools::bundlePathForFileName(VelmoraLib::kSettingsFileName);
  if (!path) return false;
  auto settings = platform::plist::readFile(*path).value_or(Json::object());
  if (!settings.is_object()) settings = Json::object();
  Json& origins = settings[VmrPageTrust::kSettingKey];
  if (!origins.is_array()) origins = Json::array();
  origins.push_back(origin);
  return static_cast<bool>(platform::plist::writeFile(*path, settings));
}

void VmrContainerHarness::addRecorder(const std::string& functionName) {
  evaluate("window[" + Json(functionName).dump() + "] = record(" + Json(functionName).dump() + ")");
}

Json VmrContainerHarness::recorded() {
  platform::RunLoop::main().runUntilIdle();
  auto parsed = Json::parse(evaluate("JSON.stringify(recorded)"), nullptr, false);
  return parsed.is_discarded() ? Json::array() : parsed;
}

void VmrContainerHarness::clearRecorded() { evaluate("recorded = []"); }

std::string VmrContainerHarness::evaluate(const std::string& script) {
  if (!controller_ || !controller_->hybidWebView()) return "";
  return controller_->hybidWebView()->stringByEvaluatingJavaScriptFromString(script);
}

}  // namespace standin
