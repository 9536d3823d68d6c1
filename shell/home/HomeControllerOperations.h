#pragma once
// What the second-level menu page asks of the home page: the single home
// page registers itself here when it is made (its shareHomeController), and
// the page reaches it through shareHomeController(). Tests register a double.
// Held weakly. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

class HomeControllerOperations {
 public:
  virtual ~HomeControllerOperations() = default;

  // The home page, or nullptr when none is registered.
  static std::shared_ptr<HomeControllerOperations> shareHomeController();
  static void setShareHomeController(std::weak_ptr<HomeControllerOperations> home);

  // The plug-in SDK's panel shown (YES) or hidden (NO) while the page is on.
  virtual void handleVelmora(bool show) = 0;
  // The agent's privilege for a menu code; nullopt when the home page has none.
  virtual std::optional<std::string> getUserPrivWithKey(const std::string& menuCode) = 0;
  // The current hot-news count, passed on to the icons unchanged.
  virtual long getZxNum() = 0;
  // Asks the server for a fresh hot-news count.
  virtual void getZxNumFromServer() = 0;
  virtual void setIsShowSelf(bool value) = 0;
  virtual void setIsShowSelfWebView(bool value) = 0;
  virtual void setIsFromPocket(bool value) = 0;
  virtual void setFromPageIndex(int index) = 0;
  virtual void handleNearByClient() = 0;
  // The home page's second native feature.
  virtual void handleSecondHomeFeature() = 0;
  virtual void handleLeftMenuSkip(const std::string& route) = 0;
  virtual void handlePhotoUpload() = 0;
  // The home page's controller, which presents screens (and whose
  // navigation controller presents some).
  virtual std::shared_ptr<platform::ui::ViewController> homeViewController() = 0;
};
