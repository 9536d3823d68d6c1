#pragma once
// What a message's action opens, and from where.
//
// Type 3 opens the URL in the in-app web browser, inside a new navigation
// controller presented from appRootViewController() after `delay` seconds;
// only http and https URLs are opened (others are logged and ignored).
// Type 1 looks the alias up in the custom views as last uploaded
// ("CustomViews"): a descriptor "class.alias.method.mode" whose alias part is
// the alias, whose class is registered as a KDPushViewController and which
// exposes the method is made, given the extension dictionary through the
// method, and after `delay` pushed on the root's navigation controller (mode
// "push") or presented inside a new navigation controller (mode "present", or
// an empty mode); other modes show nothing. Anything else is logged and
// ignored. Other types do nothing. Main thread.
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/ViewController.h"

void KDPushActionFromMessageType(long type, const std::string& value, const platform::Json& extention, double delay);

// A tab bar controller continues with its selected controller, a navigation
// controller with its visible one, any other with what it presents;
// otherwise the controller itself.
std::shared_ptr<platform::ui::ViewController> topViewControllerWithRootViewController(
    const std::shared_ptr<platform::ui::ViewController>& root);
// The same from the key window's root view controller (null without one).
std::shared_ptr<platform::ui::ViewController> appRootViewController();
