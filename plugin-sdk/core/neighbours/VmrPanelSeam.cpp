#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"

#include <mutex>

#include "platform/foundation/ProcessServices.h"
#include "platform/ui/ScrollView.h"
#include "plugin-sdk/core/neighbours/VmrSeamSlot.h"

namespace {
VmrSeamSlot<VmrPanelSeam>& slot() {
  static VmrSeamSlot<VmrPanelSeam> installed;
  return installed;
}

struct Requester {
  std::mutex mutex;
  std::function<void()> call;
  Requester() {
    platform::ProcessServices::add([this] {
      std::lock_guard<std::mutex> lock(mutex);
      call = nullptr;
    });
  }
};
Requester& userInfoRequester() {
  static Requester requester;
  return requester;
}
Requester& carouselLoader() {
  static Requester loader;
  return loader;
}
void setCall(Requester& slot, std::function<void()> call) {
  std::lock_guard<std::mutex> lock(slot.mutex);
  slot.call = std::move(call);
}
void runCall(Requester& slot) {
  std::function<void()> call;
  {
    std::lock_guard<std::mutex> lock(slot.mutex);
    call = slot.call;
  }
  if (call) call();
}
}  // namespace

std::shared_ptr<VmrPanelSeam> VmrPanelSeam::shared() { return slot().get(); }

void VmrPanelSeam::install(std::shared_ptr<VmrPanelSeam> panel) { slot().install(std::move(panel)); }

std::shared_ptr<platform::ui::View> VmrPanelSeam::createMainScrollView(const platform::ui::Rect& frame) {
  auto view = std::make_shared<platform::ui::ScrollView>(frame);
  view->setBackgroundColor(platform::ui::Color::clear());
  return view;
}

void VmrPanelSeam::setUserInfoRequester(std::function<void()> requester) {
  setCall(userInfoRequester(), std::move(requester));
}

void VmrPanelSeam::requestUserInfo() { runCall(userInfoRequester()); }

void VmrPanelSeam::setCarouselMessagesLoader(std::function<void()> loader) {
  setCall(carouselLoader(), std::move(loader));
}

void VmrPanelSeam::loadCarouselMessages() { runCall(carouselLoader()); }

bool VmrPanelSeam::shouldLoseClickAtPointInside(platform::ui::View& mainScrollView, platform::ui::Point point) {
  return mainScrollView.pointInside(point, nullptr);
}
