#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/params/VmrSignTicket.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/notice/VmrProgressHUDView.h"
#include "plugin-sdk/web-container/controller/VmrWebContainer.h"

namespace {

bool isVoicePlugin(const VmrPluginListItem& item) { return item.pluginUid.find("_ZNYY") != std::string::npos; }

}  // namespace

std::shared_ptr<VmrOpenPluginViewTool> VmrOpenPluginViewTool::sharedVmrOpenPluginViewTool() {
  static platform::ProcessInstance<VmrOpenPluginViewTool> instance;
  return instance.get([] { return std::shared_ptr<VmrOpenPluginViewTool>(new VmrOpenPluginViewTool()); });
}

void VmrOpenPluginViewTool::setPluginControllerMaker(ControllerMaker controllerMaker) {
  VmrWebContainer::setPluginControllerMaker(std::move(controllerMaker));
}

void VmrOpenPluginViewTool::resetPresentedViewControllers() {
  if (presentedViewControllers_.empty()) return;
  VMR_LOG("清除_presentedViewControllers中遗留的view");
  presentedViewControllers_.clear();
}

bool VmrOpenPluginViewTool::isNeedLogin(const VmrPluginListItem& item) const {
  return platform::text::equalsIgnoreCase(item.needLogin, "Y") && VmrSignTicket::create()->getSignTicket().empty();
}

void VmrOpenPluginViewTool::onBackLogin(const Item& item) {
  VmrGlobalVar::sharedVmrGlobalVar()->setPluginListItem(item);
  VmrTools::onBackToLogin();
}

void VmrOpenPluginViewTool::openWebViewWithPluginModel(const Item& item, bool isNeedBackLogin) {
  openWebViewWithPluginModel(item, nullptr, isNeedBackLogin);
}

void VmrOpenPluginViewTool::openWebViewWithPluginModel(const Item& item, const Controller& controller,
                                                       bool isNeedBackLogin) {
  if (!item) return;
  if (!isNeedLogin(*item)) {
    openWebViewWithPluginModel(item, controller);
    return;
  }
  if (VmrTools::networkAvailable()) {
    if (isNeedBackLogin)
      onBackLogin(item);
    else
      openWebViewWithPluginModel(item, controller);
    return;
  }
  VMR_LOG("NO Network");
  VmrProgressHUDView::showFailProgressHUDToView(platform::ui::Application::shared().keyWindow(), kNoNetworkMessage);
}

void VmrOpenPluginViewTool::openWebViewWithPluginModel(const Item& item, const Controller& controller) {
  if (!item) return;
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  Controller presenter = controller;
  if (!presenter && !presentedViewControllers_.empty()) presenter = presentedViewControllers_.back();
  if (!presenter) presenter = state->superController();
  if (!presenter) {
    VMR_LOG("父控制器为空，打不开插件");
    return;
  }
  if (presenter->presentedViewController()) {
    VMR_LOG("父控制器已经打开了一个插件，关闭此插件之前，不能再打开插件");
    return;
  }
  state->setPluginListItem(item);
  Controller page = getPluginControllerWithVmrPluginModel(item);
  if (isVoicePlugin(*item)) {
    state->setVoiceViewController(page);
    state->setIsVoiceViewShow(true);
  }
  if (!page) {
    VMR_LOG_WARNING("-----------获取插件controller失败");
    return;
  }
  // The message center's page: the panel's left screen goes back.
  const auto msgCenterUrl = platform::UserDefaults::standard()->stringForKey("VelmoraMsgCenterUrl");
  if (msgCenterUrl && !msgCenterUrl->empty() && item->url.rfind(*msgCenterUrl, 0) == 0) {
    VmrPanelSeam::shared()->leftViewBackAnimation();
  }
  state->setIsOpenPluginView(true);
  auto self = sharedVmrOpenPluginViewTool();
  std::weak_ptr<platform::ui::ViewController> weakPage = page;
  presenter->presentViewController(page, true, [self, weakPage] {
    if (auto presented = weakPage.lock()) self->presentedViewControllers_.push_back(presented);
  });
}

VmrOpenPluginViewTool::Controller VmrOpenPluginViewTool::getPluginControllerWithVmrPluginModel(const Item& item) {
  if (!item || item->url.empty()) {
    VMR_LOG_WARNING("获取插件失败，原因是pluginListItem数据不完整: pluginListItem.type = " + (item ? item->type : std::string()) +
            ";;;;pluginListItem.url = " + (item ? platform::loggableUrl(item->url) : std::string()));
    return nullptr;
  }
  return VmrWebContainer::makePluginController(item);
}

void VmrOpenPluginViewTool::closePluginView() {
  if (!presentedViewControllers_.empty()) presentedViewControllers_.pop_back();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  auto voice = state->voiceViewController();
  if (state->isVoiceViewShow() || !voice || !presentedViewControllers_.empty()) return;
  platform::onMain([voice] {
    if (auto host = VmrGlobalVar::sharedVmrGlobalVar()->superController()) host->presentViewController(voice, true);
  });
  state->setIsVoiceViewShow(true);
  presentedViewControllers_.push_back(voice);
}
