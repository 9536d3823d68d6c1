#pragma once
// The routing delegate the home page gives the second-level menu page: it
// opens a route's screen and closes the page. Held weakly by the page.
#include <string>

class SubHomeDelegate {
 public:
  virtual ~SubHomeDelegate() = default;
  // Opens the screen of a route (with the icon's menu code). Optional:
  // asked only of a delegate whose respondsToHandleMenuSkip answers YES.
  virtual void handleMenuSkip(const std::string& route, const std::string& menuCode) {
    (void)route;
    (void)menuCode;
  }
  virtual bool respondsToHandleMenuSkip() const { return false; }
  // Closes the second-level menu page.
  virtual void handleMoveSubHomeView() {}
};
