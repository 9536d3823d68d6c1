#pragma once
// A home page for tests and the demo: answers the second-level menu page's
// questions from its fields (privileges by menu code, the hot-news count),
// records every call in order as a line ("handleVelmora:1",
// "handleLeftMenuSkip:finance/bank"), and presents from a controller of its
// own, the root of a navigation controller. It registers itself as the home
// page when made, and is also a routing delegate that answers
// handleMenuSkip (unless told not to).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "shell/home/HomeControllerOperations.h"
#include "shell/home/SubHomeDelegate.h"

namespace shelltest {

class RecordingHomePage : public HomeControllerOperations,
                          public SubHomeDelegate,
                          public std::enable_shared_from_this<RecordingHomePage> {
 public:
  static std::shared_ptr<RecordingHomePage> create();

  std::map<std::string, std::string> privileges;  // menu code -> answer
  long hotNewsCount = 0;
  bool answersHandleMenuSkip = true;
  std::vector<std::string> calls;

  // The controller that presents (and its navigation controller).
  std::shared_ptr<platform::ui::ViewController> controller;
  std::shared_ptr<platform::ui::NavigationController> navigation;

  // How many recorded calls start with `prefix`.
  int count(const std::string& prefix) const;
  bool called(const std::string& line) const;

  void handleVelmora(bool show) override;
  std::optional<std::string> getUserPrivWithKey(const std::string& menuCode) override;
  long getZxNum() override;
  void getZxNumFromServer() override;
  void setIsShowSelf(bool value) override;
  void setIsShowSelfWebView(bool value) override;
  void setIsFromPocket(bool value) override;
  void setFromPageIndex(int index) override;
  void handleNearByClient() override;
  void handleSecondHomeFeature() override;
  void handleLeftMenuSkip(const std::string& route) override;
  void handlePhotoUpload() override;
  std::shared_ptr<platform::ui::ViewController> homeViewController() override { return controller; }

  void handleMenuSkip(const std::string& route, const std::string& menuCode) override;
  bool respondsToHandleMenuSkip() const override { return answersHandleMenuSkip; }
  void handleMoveSubHomeView() override;
};

}  // namespace shelltest
