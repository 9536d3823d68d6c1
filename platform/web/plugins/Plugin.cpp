/*
 * Looks up a plug-in's actions by name and stores weak links to its surroundings, so a plug-in
 * keeps neither controller, delegate nor web view alive.
 */
#include "platform/web/plugins/Plugin.h"

namespace platform::web::plugins {

bool Plugin::execute(const InvokedCommand& command) {
  auto it = actions_.find(command.methodName);
  if (it == actions_.end()) return false;
  it->second(command);
  return true;
}

void Plugin::attach(std::weak_ptr<ui::ViewController> controller, std::weak_ptr<CommandDelegate> delegate,
                    std::weak_ptr<WebView> webView) {
  viewController_ = std::move(controller);
  commandDelegate_ = std::move(delegate);
  webView_ = std::move(webView);
}

}  // namespace platform::web::plugins
