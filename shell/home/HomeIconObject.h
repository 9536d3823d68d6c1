#pragma once
// One menu icon of the home pages, filled from an item of the menu's
// property list: its code, names, caption, routes, version and pictures.
#include <memory>
#include <string>

#include "platform/ui/Image.h"

struct HomeIconObject {
  std::string menuCode;
  std::string menuIcon;
  std::string menuHint;     // the caption
  std::string router;       // the route handed to the home page
  std::string testRouter;   // the fallback route
  std::string menuVersion;
  std::shared_ptr<platform::ui::Image> menuImage;
  std::shared_ptr<platform::ui::Image> menuSelImage;  // the pressed look
};
