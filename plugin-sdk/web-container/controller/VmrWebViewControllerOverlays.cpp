// The web container's protocol page and in-page message banner.
#include <any>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrMsgModel.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "plugin-sdk/web-container/overlays/VmrMessageNotifyView.h"
#include "plugin-sdk/web-container/overlays/VmrPageLayout.h"

using platform::text::equalsIgnoreCase;
using platform::ui::Rect;

namespace {

constexpr double kBannerSlideDuration = 0.5;
constexpr double kBannerShownSeconds = 3.5;
constexpr double kMessageCenterReloadTimeout = 15;

// The message record a notification carries as its payload.
std::optional<VmrMsgModel> messageOf(const platform::Notification& notification) {
  if (const auto* message = std::any_cast<VmrMsgModel>(&notification.payload)) return *message;
  if (const auto* shared = std::any_cast<std::shared_ptr<VmrMsgModel>>(&notification.payload); shared && *shared)
    return **shared;
  return std::nullopt;
}

}  // namespace

// ---- the protocol page

void VmrWebViewController::openProtocolWebView(const platform::Notification& notification) {
  if (protocolController_) return;
  VmrTalkingData::trackEventPluginIdExtraDic("插件内容页", "协议打开", pluginUid_, nullptr);
  const std::string url = notification.userInfo.is_string() ? notification.userInfo.get<std::string>() : "";
  protocolController_ = VmrProtocolController::initWithFrame(view()->frame(), url);
  protocolController_->setDelegate(std::weak_ptr<VmrProtocolControllerDelegate>(
      std::static_pointer_cast<VmrProtocolControllerDelegate>(self())));
  protocolController_->setPluginUid(pluginUid_);
  view()->addSubview(protocolController_->view());
}

void VmrWebViewController::vmrProtocolControllerClosed(VmrProtocolController&) {
  if (!protocolController_) return;
  if (protocolController_->isViewLoaded()) protocolController_->view()->removeFromSuperview();
  protocolController_.reset();
}

// ---- the message banner

void VmrWebViewController::handleNotityMessageView(const platform::Notification& notification) {
  const std::string& switchState = VmrGlobalVar::sharedVmrGlobalVar()->isOpenMsgCenter();
  if (equalsIgnoreCase(switchState, "N") || equalsIgnoreCase(switchState, "H")) return;
  auto messageCenterUrl = platform::UserDefaults::standard()->stringForKey("VelmoraMsgCenterUrl");
  if (messageCenterUrl && *messageCenterUrl == urlString_) {
    // The page is the message center itself: it reloads instead.
    if (hybidWebView_) hybidWebView_->loadRequest(platform::net::URLRequest(*messageCenterUrl, kMessageCenterReloadTimeout));
    return;
  }
  createNotifyMessageView();
  showNotityMessageView(messageOf(notification).value_or(VmrMsgModel()));
}

void VmrWebViewController::createNotifyMessageView() {
  const double width = VmrScreenAdaptation::panelWidth();
  notifyMessageHeight_ = VmrMessageNotifyView::metricsForLayoutWidth(width).height;
  const Rect page = view()->frame();
  const Rect frame(0, page.y() + page.height(), width, notifyMessageHeight_);
  if (!notifyMessageView_) {
    notifyMessageView_ = VmrMessageNotifyView::initWithFrame(frame);
    std::weak_ptr<VmrWebViewController> weak = self();
    notifyMessageView_->setClickBlock([weak] {
      auto controller = weak.lock();
      if (!controller) return;
      const std::string pageUrl = controller->willLoadingUrlString();
      auto login = VelmoraLib::share()->loginInfo();
      if (!login || login->ssoTicket.empty()) controller->navigateCloseActionWithType(VmrCloseType::BackToLogin);
      VmrTools::openMessageCenter();
      VmrTalkingData::trackEventPluginIdUrl("消息中心", "插件呼吸条", controller->pluginUid(), pageUrl);
    });
  }
  notifyMessageView_->setFrame(frame);
  view()->addSubview(notifyMessageView_);
}

void VmrWebViewController::showNotityMessageView(const VmrMsgModel& message) {
  if (isNotifyMesaageViewShow_ || !notifyMessageView_) return;
  isNotifyMesaageViewShow_ = true;
  notifyMessageView_->showContentWithData(message);
  const Rect page = view()->frame();
  Rect shown = notifyMessageView_->frame();
  shown.origin.y = page.y() + page.height() - notifyMessageHeight_;
  auto banner = notifyMessageView_;
  platform::ui::ViewAnimation::animateWithDuration(kBannerSlideDuration, [banner, shown] { banner->setFrame(shown); });
  std::weak_ptr<VmrWebViewController> weak = self();
  platform::DispatchQueue::main()->after(kBannerShownSeconds, [weak] {
    if (auto controller = weak.lock()) controller->hideNotifyMessageView();
  });
}

void VmrWebViewController::hideNotifyMessageView() {
  if (!notifyMessageView_) return;
  const Rect page = view()->frame();
  Rect hidden = notifyMessageView_->frame();
  hidden.origin.y = page.y() + page.height();
  auto banner = notifyMessageView_;
  platform::ui::ViewAnimation::animateWithDuration(kBannerSlideDuration, [banner, hidden] { banner->setFrame(hidden); });
  isNotifyMesaageViewShow_ = false;
}
