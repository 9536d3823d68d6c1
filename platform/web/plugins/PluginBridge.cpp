/*
 * Moves commands from the page to native plug-ins and their answers back. A "gap" navigation or a
 * finished load fetches the page's queue as JSON text; run() parses it, decides once whether the
 * page may call plug-ins, and hands each entry to execute(). Answers go out as a script call whose
 * return value is the next batch of commands, so sendPluginResult() can re-enter run() while an
 * outer batch is still being worked through. Plug-ins are created on their first command and kept
 * in a map by service name.
 */
#include "platform/web/plugins/PluginBridge.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"

namespace platform::web::plugins {
namespace {

constexpr const char* kLogTag = "plugins";
constexpr const char* kFetch = "cordova.require('cordova/exec').nativeFetchMessages()";

}  // namespace

std::shared_ptr<PluginBridge> PluginBridge::attach(const std::shared_ptr<WebView>& webView,
                                                   std::weak_ptr<ui::ViewController> host, Configuration configuration) {
  auto bridge = std::make_shared<PluginBridge>();
  // Only a weak link is kept, and the view gets a weak delegate in turn, so the caller must hold
  // the returned bridge.
  bridge->webView_ = webView;
  bridge->host_ = std::move(host);
  bridge->configuration_ = std::move(configuration);
  if (webView) {
    webView->setDelegate(std::weak_ptr<WebViewDelegate>(bridge));
    // The page's pokes ("gap://ready") are calls, never loads.
    webView->handlePrivateScheme("gap");
  }
  return bridge;
}

std::shared_ptr<Plugin> PluginBridge::pluginForService(const std::string& service) const {
  auto it = plugins_.find(service);
  return it == plugins_.end() ? nullptr : it->second;
}

std::optional<bool> PluginBridge::shouldStartLoadWithRequest(WebView& webView, const WebRequest& request,
                                                             WebViewNavigationType navigationType) {
  auto url = Url::parse(request.url);
  if (url && text::equalsIgnoreCase(url->scheme(), "gap")) {
    // The commands come from the queue of the main frame's document, whoever
    // poked: they are judged by that document as it shows itself now (its
    // final URL), never by the request first asked.
    fetchCommands(currentPage());
    // Returning here keeps the poke from the forward delegate, which sees only other navigations.
    return false;
  }
  if (auto d = forward_.lock()) return d->shouldStartLoadWithRequest(webView, request, navigationType);
  // No forward delegate means no opinion; the web view is left to its own default.
  return std::nullopt;
}

void PluginBridge::webViewDidStartLoad(WebView& webView) {
  if (auto d = forward_.lock()) d->webViewDidStartLoad(webView);
}

// The queued commands run before the forward delegate hears that the load has finished.
void PluginBridge::webViewDidFinishLoad(WebView& webView) {
  // Commands queued while the page loaded.
  fetchCommands(currentPage());
  if (auto d = forward_.lock()) d->webViewDidFinishLoad(webView);
}

void PluginBridge::didFailLoadWithError(WebView& webView, const net::NetError& error) {
  if (auto d = forward_.lock()) d->didFailLoadWithError(webView, error);
}

std::string PluginBridge::currentPage() const {
  auto view = webView_.lock();
  return view ? view->documentURL() : std::string();
}

// Does nothing once the web view is gone, since there is no page left to ask.
void PluginBridge::fetchCommands(const std::string& pageUrl) {
  auto view = webView_.lock();
  if (!view) return;
  run(view->stringByEvaluatingJavaScriptFromString(kFetch), pageUrl);
}

void PluginBridge::run(const std::string& queued, const std::string& pageUrl) {
  if (queued.empty()) return;
  const Json commands = platform::value::parseJsonOrNull(queued);
  if (!commands.is_array()) {
    APP_LOG(kLogTag, "the page's command queue is no JSON array");
    return;
  }
  // One verdict covers the whole batch. A batch that comes back with an answer is judged afresh,
  // by the page current at that time.
  const bool allowed = trusted(pageUrl);
  auto self = shared_from_this();  // a plug-in may let the bridge go
  for (const auto& entry : commands) {
    auto command = InvokedCommand::fromJson(entry);
    if (!command) {
      APP_LOG(kLogTag, "a command of the page has an unknown shape");
      continue;
    }
    execute(*command, allowed);
  }
}

// Compares whole host names, so a subdomain does not match its parent's entry. An address that
// does not parse or has no host matches nothing.
bool PluginBridge::trusted(const std::string& pageUrl) const {
  auto url = Url::parse(pageUrl);
  if (!url) return false;
  const std::string host = url->host();
  if (host.empty()) return false;
  for (const auto& h : configuration_.trustedHosts)
    if (text::equalsIgnoreCase(h, host)) return true;
  return false;
}

void PluginBridge::execute(const InvokedCommand& command, bool trusted) {
  // Counts refused and unknown commands too, but not entries of an unknown shape, which never get
  // here.
  ++commandsSeen_;
  if (!trusted) {
    APP_LOG(kLogTag, "a page off the application's hosts called " + command.className + "." + command.methodName);
    sendPluginResult(PluginResult::resultWithStatus(CommandStatus::Error, std::string(kUntrustedPageMessage)),
                     command.callbackId);
    return;
  }
  std::shared_ptr<Plugin> plugin = pluginForService(command.className);
  if (!plugin) {
    auto name = configuration_.plugins.find(command.className);
    if (name != configuration_.plugins.end()) plugin = ClassRegistry::create<Plugin>(name->second);
    if (!plugin) {
      APP_LOG(kLogTag, "no plug-in for the service " + command.className);
      sendPluginResult(PluginResult::resultWithStatus(CommandStatus::ClassNotFound, std::string("Class not found")),
                       command.callbackId);
      return;
    }
    // The order matters: pluginInitialize() may already use the controller and delegate, and a
    // command for the same service arriving during it must find this instance in the map instead
    // of making a second one.
    plugin->attach(host_, std::weak_ptr<CommandDelegate>(shared_from_this()), webView_);
    plugins_[command.className] = plugin;
    plugin->pluginInitialize();
  }
  if (!plugin->execute(command)) {
    APP_LOG(kLogTag, "the plug-in " + command.className + " has no action " + command.methodName);
    sendPluginResult(PluginResult::resultWithStatus(CommandStatus::InvalidAction, std::string("Invalid action")),
                     command.callbackId);
  }
}

void PluginBridge::sendPluginResult(const PluginResult& result, const std::string& callbackId) {
  if (callbackId.empty() || callbackId == InvokedCommand::kNoCallback) return;
  auto view = webView_.lock();
  if (!view) return;
  // Wrapping the callback id as a JSON string quotes and escapes it, so its text cannot break out
  // of the script built below.
  const std::string id = PluginResult::resultWithStatus(CommandStatus::Ok, callbackId).argumentsAsJSON();
  // For id "Echo1", status Ok, message "one" and a kept callback this gives
  // nativeCallback("Echo1",1,"one",true,0).
  const std::string script = "cordova.require('cordova/exec').nativeCallback(" + id + "," +
                             std::to_string(static_cast<int>(result.status())) + "," + result.argumentsAsJSON() + "," +
                             (result.keepCallback() ? "true" : "false") + ",0)";
  // Commands the page queued while handling the answer run now, before the caller's next step.
  run(view->stringByEvaluatingJavaScriptFromString(script), currentPage());
}

}  // namespace platform::web::plugins
