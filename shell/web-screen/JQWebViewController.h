#pragma once
// The shell's web screen (least for now): a web view over the whole screen
// whose pages reach the shell's web plug-ins through the plug-in bridge.
// Only pages on the application's own hosts reach them: the offline web
// cache's domain and the hosts the application's settings list
// ("AppPageHosts" of the main bundle's information dictionary). Main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"
#include "platform/web/plugins/PluginBridge.h"

class JQWebViewController : public platform::ui::ViewController {
 public:
  static std::shared_ptr<JQWebViewController> create(const std::string& url);

  // The shell's plug-ins by service name; registers their classes.
  static platform::web::plugins::PluginBridge::Configuration pluginConfiguration();
  static std::vector<std::string> trustedHosts();

  void viewDidLoad() override;
  void load(const std::string& url);
  const std::shared_ptr<platform::web::WebView>& webView() const { return webView_; }
  const std::shared_ptr<platform::web::plugins::PluginBridge>& bridge() const { return bridge_; }

 private:
  std::string url_;
  std::shared_ptr<platform::web::WebView> webView_;
  std::shared_ptr<platform::web::plugins::PluginBridge> bridge_;
};
