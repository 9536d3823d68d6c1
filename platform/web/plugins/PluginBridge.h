#pragma once
// The native side of the page's plug-in bridge (the page side is the real
// cordova.js of cordova-ios 4.5): it becomes the web view's delegate
// (forwarding everything to the host's own delegate), and when the page
// pokes it with a frame navigation to "gap://ready" (or a page finishes
// loading) it fetches the page's queued commands and runs each: the
// plug-in is found by the service name in the application's plug-in
// configuration, made once by class name from the class registry, and its
// action runs by name. Results go back through the page's native-callback
// entry with status, message and keep-callback; the commands the page
// queued meanwhile come back with it and run next.
//
// Only pages on one of the trusted hosts reach the plug-ins. The commands
// are fetched from the main frame's queue, so they are judged by the main
// frame's document as it shows itself (its final URL after redirects); any other page gets status 9 with a fixed text for each command
// that has a callback, and nothing runs. An unknown service answers status
// 2, an unknown action status 7. Main thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/WebView.h"
#include "platform/web/plugins/Plugin.h"

namespace platform::web::plugins {

class PluginBridge : public WebViewDelegate, public CommandDelegate, public std::enable_shared_from_this<PluginBridge> {
 public:
  static constexpr const char* kUntrustedPageMessage = "此页面不能调用本机功能";

  struct Configuration {
    std::map<std::string, std::string> plugins;  // service name -> plug-in class name
    std::vector<std::string> trustedHosts;       // compared ignoring case
  };

  // Becomes the web view's delegate; `host` is the controller plug-ins present from.
  static std::shared_ptr<PluginBridge> attach(const std::shared_ptr<WebView>& webView,
                                              std::weak_ptr<ui::ViewController> host, Configuration configuration);

  void setForwardDelegate(std::weak_ptr<WebViewDelegate> delegate) { forward_ = std::move(delegate); }
  const Configuration& configuration() const { return configuration_; }
  // The plug-in made for a service so far; null before its first command.
  std::shared_ptr<Plugin> pluginForService(const std::string& service) const;
  // Commands run (or refused) so far.
  int commandsSeen() const { return commandsSeen_; }

  // ---- WebViewDelegate
  std::optional<bool> shouldStartLoadWithRequest(WebView& webView, const WebRequest& request,
                                                 WebViewNavigationType navigationType) override;
  void webViewDidStartLoad(WebView& webView) override;
  void webViewDidFinishLoad(WebView& webView) override;
  void didFailLoadWithError(WebView& webView, const net::NetError& error) override;

  // ---- CommandDelegate
  void sendPluginResult(const PluginResult& result, const std::string& callbackId) override;

  // Fetches and runs what the page queued.
  void fetchCommands(const std::string& pageUrl);

 private:
  void run(const std::string& queued, const std::string& pageUrl);
  void execute(const InvokedCommand& command, bool trusted);
  bool trusted(const std::string& pageUrl) const;
  std::string currentPage() const;

  std::weak_ptr<WebView> webView_;
  std::weak_ptr<ui::ViewController> host_;
  std::weak_ptr<WebViewDelegate> forward_;
  Configuration configuration_;
  std::map<std::string, std::shared_ptr<Plugin>> plugins_;
  int commandsSeen_ = 0;
};

}  // namespace platform::web::plugins
