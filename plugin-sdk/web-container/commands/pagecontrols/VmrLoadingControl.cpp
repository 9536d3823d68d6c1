#include "plugin-sdk/web-container/commands/pagecontrols/VmrLoadingControl.h"

#include "hybrid-framework/bridge/KVHybridWebView.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/commands/VmrCommandValues.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

using platform::Json;
using platform::text::equalsIgnoreCase;
using vmr::commands::textOf;

std::shared_ptr<VmrLoadingControl> VmrLoadingControl::shared() {
  static platform::ProcessInstance<VmrLoadingControl> instance;
  return instance.get([] { return std::shared_ptr<VmrLoadingControl>(new VmrLoadingControl()); });
}

void VmrLoadingControl::handle(const Json& parameters, const VmrRequestContext& context) {
  const std::string showOrNot = textOf(parameters, "showOrNot");
  if (equalsIgnoreCase(showOrNot, "0")) showLoadingWithData(parameters, context);
  else if (equalsIgnoreCase(showOrNot, "1")) hiddenLoadingView();
}

void VmrLoadingControl::showLoadingWithData(const Json& parameters, const VmrRequestContext& context) {
  if (!timer_ || !timer_->isValid()) {
    std::weak_ptr<VmrLoadingControl> weak = weak_from_this();
    timer_ = platform::Timer::timer(kAutoHideSeconds, false, [weak](platform::Timer&) {
      if (auto control = weak.lock()) control->hiddenLoadingView();
    });
    timer_->addToRunLoop(platform::RunLoop::Mode::Common);
  }
  loadingType_ = textOf(parameters, "type");
  if (loadingType_ == kContentLoading) {
    if (auto controller = VmrGlobalVar::sharedVmrGlobalVar()->webViewController()) {
      auto flag = parameters.find("isNeedEnterGame");
      const bool game = flag != parameters.end() && platform::value::intValue(*flag) != 0;
      controller->showLoadingViewWithContent(textOf(parameters, "content"), game);
    }
  } else if (auto page = context.page.lock()) {
    VmrPanelSeam::shared()->showLoadingGameViewOnView(page, true);
  }
}

void VmrLoadingControl::hiddenLoadingView() {
  if (loadingType_ == kContentLoading) {
    if (auto controller = VmrGlobalVar::sharedVmrGlobalVar()->webViewController()) controller->hiddenLoadingView();
  } else {
    VmrPanelSeam::shared()->hideLoadingGameView();
  }
  if (timer_) timer_->invalidate();
  timer_.reset();
}
