#include "shell/home/testing/RecordingHomePage.h"

namespace shelltest {

std::shared_ptr<RecordingHomePage> RecordingHomePage::create() {
  auto home = std::make_shared<RecordingHomePage>();
  home->controller = platform::ui::ViewController::create();
  home->navigation = platform::ui::NavigationController::initWithRootViewController(home->controller);
  HomeControllerOperations::setShareHomeController(home);
  return home;
}

int RecordingHomePage::count(const std::string& prefix) const {
  int n = 0;
  for (const auto& line : calls)
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

bool RecordingHomePage::called(const std::string& line) const {
  for (const auto& c : calls)
    if (c == line) return true;
  return false;
}

void RecordingHomePage::handleVelmora(bool show) { calls.push_back("handleVelmora:" + std::to_string(show)); }

std::optional<std::string> RecordingHomePage::getUserPrivWithKey(const std::string& menuCode) {
  auto it = privileges.find(menuCode);
  if (it == privileges.end()) return std::nullopt;
  return it->second;
}

long RecordingHomePage::getZxNum() { return hotNewsCount; }
void RecordingHomePage::getZxNumFromServer() { calls.push_back("getZxNumFromServer"); }
void RecordingHomePage::setIsShowSelf(bool value) { calls.push_back("setIsShowSelf:" + std::to_string(value)); }
void RecordingHomePage::setIsShowSelfWebView(bool value) {
  calls.push_back("setIsShowSelfWebView:" + std::to_string(value));
}
void RecordingHomePage::setIsFromPocket(bool value) { calls.push_back("setIsFromPocket:" + std::to_string(value)); }
void RecordingHomePage::setFromPageIndex(int index) { calls.push_back("setFromPageIndex:" + std::to_string(index)); }
void RecordingHomePage::handleNearByClient() { calls.push_back("handleNearByClient"); }
void RecordingHomePage::handleSecondHomeFeature() { calls.push_back("handleSecondHomeFeature"); }
void RecordingHomePage::handleLeftMenuSkip(const std::string& route) { calls.push_back("handleLeftMenuSkip:" + route); }
void RecordingHomePage::handlePhotoUpload() { calls.push_back("handlePhotoUpload"); }
void RecordingHomePage::handleMenuSkip(const std::string& route, const std::string& menuCode) {
  calls.push_back("handleMenuSkip:" + route + ":" + menuCode);
}
void RecordingHomePage::handleMoveSubHomeView() { calls.push_back("handleMoveSubHomeView"); }

}  // namespace shelltest
