#include "shell/home/screens/PocketInsuranceViewController.h"

#include "platform/foundation/ProcessServices.h"

std::shared_ptr<PocketInsuranceViewController> PocketInsuranceViewController::shareInstance() {
  static platform::ProcessInstance<PocketInsuranceViewController> instance;
  return instance.get([] {
    auto screen = std::make_shared<PocketInsuranceViewController>();
    screen->setTitle("口袋保险");
    return screen;
  });
}
