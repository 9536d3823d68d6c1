#pragma once
// The base of native plug-ins the page reaches through the plug-in bridge.
// A plug-in registers its actions by name; the bridge makes one instance of
// each plug-in class a page uses (by class name, from the class registry the
// application's plug-in configuration fills), gives it the controller that
// hosts the web view and the command delegate through which it answers, and
// keeps it while the bridge lives. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "platform/web/plugins/InvokedCommand.h"
#include "platform/web/plugins/PluginResult.h"

namespace platform::web {
class WebView;
}

namespace platform::web::plugins {

// Sends a plug-in's results to the page.
class CommandDelegate {
 public:
  virtual ~CommandDelegate() = default;
  virtual void sendPluginResult(const PluginResult& result, const std::string& callbackId) = 0;
};

class Plugin : public std::enable_shared_from_this<Plugin> {
 public:
  virtual ~Plugin() = default;
  using Action = std::function<void(const InvokedCommand& command)>;

  // Called once, after the bridge gave the plug-in its controller and delegate.
  virtual void pluginInitialize() {}
  // Runs the action the command names; false when there is none.
  bool execute(const InvokedCommand& command);
  bool hasAction(const std::string& name) const { return actions_.count(name) > 0; }

  std::shared_ptr<ui::ViewController> viewController() const { return viewController_.lock(); }
  std::shared_ptr<CommandDelegate> commandDelegate() const { return commandDelegate_.lock(); }
  std::shared_ptr<WebView> webView() const { return webView_.lock(); }
  void attach(std::weak_ptr<ui::ViewController> controller, std::weak_ptr<CommandDelegate> delegate,
              std::weak_ptr<WebView> webView);

 protected:
  void registerAction(const std::string& name, Action action) { actions_[name] = std::move(action); }

 private:
  std::map<std::string, Action> actions_;
  std::weak_ptr<ui::ViewController> viewController_;
  std::weak_ptr<CommandDelegate> commandDelegate_;
  std::weak_ptr<WebView> webView_;
};

}  // namespace platform::web::plugins
