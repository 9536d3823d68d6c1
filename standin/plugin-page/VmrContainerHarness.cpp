/*
 * Opens a page from a local server in the real web container, makes bridge calls from that page
 * and runs the main loop until they have arrived. open() comes first, since the other calls act
 * through the controller it finds. Calls made by navigation are counted by a delegate placed in
 * front of the page view; calls through the page object are followed by a marker action whose
 * handler raises a count. What native code passes to the page's recording functions gathers in a
 * page array, which recorded() reads back as JSON.
 */
#include "plugin-sdk/panel/services/VmrPanelServices.h"
#include "standin/plugin-page/VmrContainerHarness.h"

#include <cctype>

#include "platform/foundation/BundlePropertyList.h"
#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "hybrid-framework/bridge/KVInterface.h"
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

// Each recording function keeps its first argument with its type: ok("5") adds ["ok", "string",
// "5"] and ok(5) adds ["ok", "number", 5]. The type also tells undefined from null, which JSON
// writes alike inside an array.
constexpr const char* kRecorderScript = R"JS(
var recorded = [];
function record(name) { return function (value) { recorded.push([name, typeof value, value]); }; }
var ok = record('ok'), fail = record('fail'), onCallVmrNativeError = record('onCallVmrNativeError');
var harness = {
  frames: [],
  navigate: function (url, byLocation) {
    if (byLocation) { window.location.href = url; return; }
    var frame = document.createElement('iframe');
    frame.style.display = 'none';
    frame.src = url;
    document.body.appendChild(frame);
    // Kept until the call has arrived (removeFrames): the engine starts a
    // frame's navigation after the script, and a frame taken out before
    // that never sends it.
    harness.frames.push(frame);
  },
  removeFrames: function () {
    harness.frames.forEach(function (f) { if (f.parentNode) f.parentNode.removeChild(f); });
    harness.frames = [];
  },
  callnative: function (method, args, byLocation) {
    harness.navigate('callnative://' + method + '/' + encodeURIComponent(JSON.stringify(args)), byLocation);
  }
};
)JS";

// The Tessarin_NATIVE action the harness calls after a test's own call: calls
// of the page object reach native code in the order the page made them, so
// when this one has arrived, the test's has run.
constexpr const char* kSettledAction = "harnessSettled";
// Shared by every harness in the process, so waits compare it with an earlier value, not with
// zero.
int settledCalls = 0;

bool isPageScheme(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* page : {"http", "https", "file", "about", "data", "blob"})
    if (scheme == page) return true;
  return false;
}

}  // namespace

// Stands between the page view's inner web view and the page view (whose
// own delegate, the container, stays as it is): forwards every call, and
// counts the navigations to schemes no page is shown from (the bridge's
// "callnative", "redirecttosdknativeplugin", "itms-apps", ...) once the page
// view and the container have answered them.
class VmrContainerHarness::CallCounter : public platform::web::WebViewDelegate {
 public:
  // The page view is held weakly: once it is gone the answer stays empty, but a bridge navigation
  // is still counted.
  explicit CallCounter(std::weak_ptr<platform::web::WebViewDelegate> page) : page_(std::move(page)) {}
  std::optional<bool> shouldStartLoadWithRequest(platform::web::WebView& view, const platform::web::WebRequest& request,
                                                 platform::web::WebViewNavigationType type) override {
    std::optional<bool> answer;
    if (auto page = page_.lock()) answer = page->shouldStartLoadWithRequest(view, request, type);
    if (!isPageScheme(request.url)) ++calls;
    return answer;
  }
  void webViewDidStartLoad(platform::web::WebView& view) override {
    if (auto page = page_.lock()) page->webViewDidStartLoad(view);
  }
  void webViewDidFinishLoad(platform::web::WebView& view) override {
    if (auto page = page_.lock()) page->webViewDidFinishLoad(view);
  }
  void didFailLoadWithError(platform::web::WebView& view, const platform::net::NetError& error) override {
    if (auto page = page_.lock()) page->didFailLoadWithError(view, error);
  }
  int calls = 0;

 private:
  std::weak_ptr<platform::web::WebViewDelegate> page_;
};

// Only fills in the item; nothing is served or shown before open().
VmrContainerHarness::VmrContainerHarness(standin::LocalServer& server)
    : server_(server), item_(std::make_shared<VmrPluginListItem>()) {
  item_->pluginUid = "harness";
  item_->h5Cacheable = "N";
  item_->h5BaseUrl = server_.baseUrl() + "/harness";
  item_->url = pageUrl();
}

VmrContainerHarness::~VmrContainerHarness() {
  // There is no window if open() was never called.
  if (window_) window_->setHidden(true);
}

std::string VmrContainerHarness::pageUrl() const { return server_.url(kPagePath); }

// The script stands in the head, so the recorders and the harness object exist before any script
// in the body runs.
std::string VmrContainerHarness::pageHtml(const std::string& body) {
  return std::string("<html><head><meta charset=\"utf-8\"><script>") + kRecorderScript + "</script></head><body>" +
         body + "</body></html>";
}

// The route, the installed services and the host controller are all set up before the container is
// opened, because opening leads to the page's load. Returns false when no controller appears or
// the harness page did not load.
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
  // A view that is not loading may simply not have started, so an address must have been set as
  // well.
  loop.runUntil([this] {
    return !controller_->isInTransition() && controller_->hybidWebView() &&
           !controller_->willLoadingUrlString().empty() && !controller_->hybidWebView()->loading();
  });
  // Done after the first load, so the count starts with the test's own navigations. The present
  // delegate is handed to the counter before being replaced, which keeps the chain whole.
  if (auto view = controller_->hybidWebView(); view && view->webView()) {
    counter_ = std::make_shared<CallCounter>(view->webView()->delegate());
    view->webView()->setDelegate(counter_);
  }
  KVInterface::addAction(kSettledAction, [](KVInterface&, const Json&, const KVCommandCallback&) { ++settledCalls; });
  // An array's typeof is "object"; a page without the recorder script gives "undefined", and a
  // missing web view gives an empty string.
  return evaluate("typeof recorded") == "object";
}

int VmrContainerHarness::callsSeen() const { return counter_ ? counter_->calls : 0; }

// The count is a total since open(), not a number of new calls, so callers add to what callsSeen()
// gave before.
bool VmrContainerHarness::waitForCalls(int count, double seconds) {
  return platform::RunLoop::main().runUntil([&] { return callsSeen() >= count; }, seconds);
}

bool VmrContainerHarness::navigateAndWait(const std::string& script) {
  // Read before the script runs, so a call that arrives during evaluation is not missed: with 4
  // seen before, the wait is for 5.
  const int before = callsSeen();
  evaluate(script);
  const bool arrived = waitForCalls(before + 1);
  // A navigation of the page itself to such a scheme was a load the engine
  // started and cancelled: wait until it has ended.
  platform::RunLoop::main().runUntil(
      [&] { return !controller_ || !controller_->hybidWebView() || !controller_->hybidWebView()->loading(); }, 10);
  evaluate("harness.removeFrames()");
  return arrived;
}

bool VmrContainerHarness::callnative(const std::string& method, const Json& arguments, Via via) {
  return navigateAndWait("harness.callnative(" + Json(method).dump() + ", " + arguments.dump() + ", " +
           (via == Via::Location ? "true" : "false") + ")");
}

// The address is used as given, with no encoding added. One with a page scheme such as https is
// never counted, so it does not end the wait.
bool VmrContainerHarness::callnativeURL(const std::string& url, Via via) {
  return navigateAndWait("harness.navigate(" + Json(url).dump() + ", " + (via == Via::Location ? "true" : "false") + ")");
}

// The inner dump makes the message text, the outer one turns that text into a JavaScript string
// literal. True means that the marker sent afterwards arrived, not that the method succeeded.
bool VmrContainerHarness::callTessarin(const std::string& method, const Json& arguments) {
  Json message = Json::object();
  message["action"] = method;
  message["arguments"] = arguments;
  message["callback"] = method;
  evaluate("Tessarin_NATIVE.callnative(" + Json(message.dump()).dump() + ")");
  return settleTessarin();
}

// Needs the marker action registered by open(); gives up after 10 seconds.
bool VmrContainerHarness::settleTessarin() {
  const int before = settledCalls;
  Json message = {{"action", kSettledAction}, {"arguments", Json::array()}, {"callback", kSettledAction}};
  evaluate("Tessarin_NATIVE.callnative(" + Json(message.dump()).dump() + ")");
  return platform::RunLoop::main().runUntil([&] { return settledCalls > before; }, 10);
}

// Other settings and origins already in the file are kept. Unreadable content or a value of the
// wrong kind is replaced by an empty object or list, and adding the same origin twice lists it
// twice.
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

// Sets a global in the loaded page, so it needs open() first and is lost if the page is loaded
// again.
void VmrContainerHarness::addRecorder(const std::string& functionName) {
  evaluate("window[" + Json(functionName).dump() + "] = record(" + Json(functionName).dump() + ")");
}

Json VmrContainerHarness::recorded() {
  // Lets pending work finish first, so that callbacks already on their way are in the array. Text
  // that does not parse, as when there is no web view, gives an empty array.
  platform::RunLoop::main().runUntilIdle();
  auto parsed = Json::parse(evaluate("JSON.stringify(recorded)"), nullptr, false);
  return parsed.is_discarded() ? Json::array() : parsed;
}

// The recorders look up the variable at each call, so they go on writing to the new array.
void VmrContainerHarness::clearRecorded() { evaluate("recorded = []"); }

// An empty result can mean either that there is no web view or that the script gave nothing.
std::string VmrContainerHarness::evaluate(const std::string& script) {
  if (!controller_ || !controller_->hybidWebView()) return "";
  return controller_->hybidWebView()->stringByEvaluatingJavaScriptFromString(script);
}

}  // namespace standin
