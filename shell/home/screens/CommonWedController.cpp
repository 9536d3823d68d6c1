#include "shell/home/screens/CommonWedController.h"

std::shared_ptr<CommonWedController> CommonWedController::initWebWith(const std::string& title,
                                                                      const std::string& url) {
  auto screen = std::make_shared<CommonWedController>();
  screen->setTitle(title);
  screen->loadWebPage(url);
  return screen;
}
