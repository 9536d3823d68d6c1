#pragma once
// A web screen with a title, made for one address. Main thread.
#include <memory>
#include <string>

#include "shell/home/screens/ShellWebScreen.h"

class CommonWedController : public ShellWebScreen {
 public:
  static std::shared_ptr<CommonWedController> initWebWith(const std::string& title, const std::string& url);
};
