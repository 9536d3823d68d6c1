/*
 * Builds a web view filling the screen and ties the plug-in bridge to it with two plug-in services
 * and a host list. The list is gathered when the configuration is made, during view loading, so
 * hosts that change later do not reach a bridge already attached.
 */
#include "shell/web-screen/JQWebViewController.h"

#include "offline-cache/manager/JQCacheManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Url.h"
#include "shell/face-check-plugin/JQFaceCheckPlugin.h"
#include "shell/policy-plugin/JQProtectPlugin.h"

namespace plugins = platform::web::plugins;

std::shared_ptr<JQWebViewController> JQWebViewController::create(const std::string& url) {
  auto screen = std::make_shared<JQWebViewController>();
  screen->url_ = url;
  return screen;
}

// Registers a factory for each plug-in class before naming it in the result, so the names can be
// resolved once a bridge holds the configuration.
plugins::PluginBridge::Configuration JQWebViewController::pluginConfiguration() {
  platform::ClassRegistry::registerClass<plugins::Plugin>(
      "JQFaceCheckPlugin", std::function<std::shared_ptr<plugins::Plugin>()>([] { return std::make_shared<JQFaceCheckPlugin>(); }));
  platform::ClassRegistry::registerClass<plugins::Plugin>(
      "JQProtectPlugin", std::function<std::shared_ptr<plugins::Plugin>()>([] { return std::make_shared<JQProtectPlugin>(); }));
  return {{{"JQFaceCheckPlugin", "JQFaceCheckPlugin"}, {"JQProtectPlugin", "JQProtectPlugin"}}, trustedHosts()};
}

// Takes only the host part of the cache's domain, skips a domain that does not parse, and may
// return an empty list or duplicates.
std::vector<std::string> JQWebViewController::trustedHosts() {
  std::vector<std::string> hosts;
  if (auto domain = platform::Url::parse(JQCacheManager::share()->domain()); domain && !domain->host().empty())
    hosts.push_back(domain->host());
  if (auto bundle = platform::Bundle::mainBundle())
    if (auto listed = bundle->objectForInfoDictionaryKey("AppPageHosts"); listed && listed->is_array())
      for (const auto& h : *listed)
        if (h.is_string()) hosts.push_back(h.get<std::string>());
  return hosts;
}

void JQWebViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  webView_ = platform::web::WebView::initWithFrame(view()->bounds());
  view()->addSubview(webView_);
  // The bridge is attached before the first load, so it is in place when the page's scripts start.
  bridge_ = plugins::PluginBridge::attach(webView_, std::static_pointer_cast<ViewController>(shared_from_this()),
                                          pluginConfiguration());
  if (!url_.empty()) load(url_);
}

// Before the view is loaded this only remembers the address, and viewDidLoad then opens it.
void JQWebViewController::load(const std::string& url) {
  url_ = url;
  if (webView_) webView_->loadRequest(platform::net::URLRequest::requestWithURL(url));
}
