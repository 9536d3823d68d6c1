#include "shell/home/screens/PocketClaimViewController.h"

#include "platform/foundation/ProcessServices.h"
#include "shell/home/SubHomeSettings.h"

std::shared_ptr<PocketClaimViewController> PocketClaimViewController::shareInstance() {
  static platform::ProcessInstance<PocketClaimViewController> instance;
  return instance.get([] {
    auto screen = std::make_shared<PocketClaimViewController>();
    screen->setTitle("口袋理赔");
    return screen;
  });
}

void PocketClaimViewController::gotoPocketClaim(const std::string& path) {
  loadWebPage(SubHomeSettings::current().pocketBaseAddress + path);
}
