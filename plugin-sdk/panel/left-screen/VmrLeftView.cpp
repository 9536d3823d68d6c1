#include "plugin-sdk/panel/left-screen/VmrLeftView.h"

#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

using namespace platform::ui;

namespace {

bool isFromTop() {
  const auto& info = VmrGlobalVar::sharedVmrGlobalVar()->viewInfo();
  return info && info->isFromTop;
}

}  // namespace

std::shared_ptr<VmrLeftView> VmrLeftView::initWithFrame(const Rect& frame) {
  auto left = std::make_shared<VmrLeftView>(frame);
  left->createMessageUserView();
  return left;
}

double VmrLeftView::getMessageUserViewHeight() { return VmrPluginView::getConfigDataWithKey(1); }

void VmrLeftView::createMessageUserView() {
  const double u = getMessageUserViewHeight();
  const double width = VmrScreenAdaptation::sharedVmrScreenAdaptation()->userCenterWidth();
  const double y = isFromTop() ? 0 : frame().height() - u;
  msgCenterInfoBGView_ = View::initWithFrame(Rect(0, y, width, u));
  msgCenterInfoBGView_->setBackgroundColor(Color::rgb255(38, 155, 224));
  addSubview(msgCenterInfoBGView_);
}

void VmrLeftView::leftViewEnterAnimation() {}

void VmrLeftView::leftviewBackAnimation() {}

Rect VmrLeftView::leftViewVisibleViewFrame() const { return frame(); }

void VmrLeftView::foldMessageListAnimation() {}

void VmrLeftView::createAppGuideAnimation() {}
