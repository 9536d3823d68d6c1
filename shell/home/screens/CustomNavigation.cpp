#include "shell/home/screens/CustomNavigation.h"

std::shared_ptr<CustomNavigation> CustomNavigation::initWithRootViewController(
    std::shared_ptr<platform::ui::ViewController> root) {
  auto nav = std::make_shared<CustomNavigation>();
  if (root) nav->setViewControllers({root}, false);
  return nav;
}
