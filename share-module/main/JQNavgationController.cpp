/*
 * Wraps a tab's root controller in a navigation controller that holds it alone under an opaque
 * navigation bar.
 */
#include "share-module/main/JQNavgationController.h"

std::shared_ptr<JQNavgationController> JQNavgationController::initWithRootViewController(
    std::shared_ptr<platform::ui::ViewController> root) {
  auto navigation = std::make_shared<JQNavgationController>();
  navigation->setViewControllers({std::move(root)});
  navigation->navigationBar()->setTranslucent(false);
  return navigation;
}
