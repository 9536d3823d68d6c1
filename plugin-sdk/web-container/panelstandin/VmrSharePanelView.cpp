/*
 * Builds a sheet of share buttons and carries out the share a tap asks for. create() reads the
 * allowed target codes and the share content, showSharePanel lays out cover, sheet and buttons
 * from them, and a tap runs shareButtonClick, which shares, reports a success and closes the
 * panel. The target code ties it together: it indexes kTargets, forms the button's tag and selects
 * the branch in share(). Set the success block before a tap can arrive, and call showSharePanel
 * once per panel, since each call adds a new set of views.
 */
#include "plugin-sdk/web-container/panelstandin/VmrSharePanelView.h"

#include "hybrid-framework/facades/KVInterface_Share.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"

using platform::ui::Rect;

namespace {

// Also the last index of kTargets, which target() uses as its upper bound; a target added to the
// table needs this bound to move with it.
constexpr int kCopyLink = 6;
constexpr double kBorder = 23;
constexpr double kIconWidth = 64;
constexpr double kButtonHeight = 89;
constexpr double kTopSpace = 60;

struct Target {
  const char* title;
  const char* status;
};
// The position is the target code, so the order must not change: code 3 is "QQ空间" with "QZone".
constexpr Target kTargets[] = {{"微信", "WeChat"}, {"朋友圈", "TimeLine"}, {"QQ", "QQ"},      {"QQ空间", "QZone"},
                               {"汇林通", "error"}, {"微博", "Weibo"},     {"复制链接", ""}};

// Codes outside 0 to 6, such as -1 or 7, give nullptr, and the callers choose their own fallback
// text.
const Target* target(int code) { return code >= 0 && code <= kCopyLink ? &kTargets[code] : nullptr; }

}  // namespace

VmrSharePanelView::VmrSharePanelView(const Rect& frame) : View(frame) {}

std::shared_ptr<VmrSharePanelView> VmrSharePanelView::create() {
  // The panel must be owned by a shared_ptr, because showSharePanel and shareButtonClick call
  // shared_from_this.
  auto panel = std::make_shared<VmrSharePanelView>(platform::ui::Screen::mainScreen().bounds());
  // Without share info the list stays empty and the sheet has only its close button.
  if (auto info = VelmoraLib::share()->shareInfo()) panel->shareItemArray_ = info->shareItem;
  auto model = VmrGlobalVar::sharedVmrGlobalVar()->shareInfoModel();
  panel->shareManage_ = KVInterface_Share::initWithShareModel(model ? std::optional<KVShareModel>(*model) : std::nullopt);
  return panel;
}

std::string VmrSharePanelView::title(int code) {
  const Target* t = target(code);
  return t ? t->title : "";
}

std::string VmrSharePanelView::talkingDataStatus(int code) {
  const Target* t = target(code);
  return t ? t->status : "error";
}

void VmrSharePanelView::showSharePanel() {
  const Rect bounds = this->bounds();
  // The handlers live in views the panel itself holds, so a strong capture would make a cycle and
  // the panel would never be freed.
  std::weak_ptr<VmrSharePanelView> weak = std::static_pointer_cast<VmrSharePanelView>(shared_from_this());
  panelCoverView_ = platform::ui::View::initWithFrame(bounds);
  panelCoverView_->setBackgroundColor(platform::ui::Color::black());
  panelCoverView_->setAlpha(0.75);
  panelCoverView_->addGestureRecognizer(platform::ui::TapGestureRecognizer::initWithTarget(
      this, [weak](platform::ui::GestureRecognizer&) {
        if (auto panel = weak.lock()) panel->closeBtnClick();
      }));
  // Added before the sheet, so the sheet lies above the dimmed cover.
  addSubview(panelCoverView_);

  // One row gives 60 + 112 = 172 points, five or more targets give 60 + 224 = 284. The sheet is
  // placed from the bottom edge up by this height.
  const double rows = shareItemArray_.size() > 4 ? 2 : 1;
  const double height = kTopSpace + rows * (kButtonHeight + kBorder);
  panelBGView_ = platform::ui::View::initWithFrame(Rect{0, bounds.size.height - height, bounds.size.width, height});
  panelBGView_->setBackgroundColor(platform::ui::Color::white());
  addSubview(panelBGView_);

  auto close = platform::ui::Button::initWithFrame(Rect{bounds.size.width - 44, 8, 36, 36});
  close->setTitle(std::string("×"), platform::ui::control_state::kNormal);
  close->setTitleColor(platform::ui::Color::darkGray(), platform::ui::control_state::kNormal);
  close->addTarget(this, [weak](platform::ui::Control&) {
    if (auto panel = weak.lock()) panel->closeBtnClick();
  }, platform::ui::control_event::kTouchUpInside);
  panelBGView_->addSubview(close);

  for (std::size_t i = 0; i < shareItemArray_.size(); ++i) {
    const int code = shareItemArray_[i];
    // Four buttons to a row. The sixth target (i = 5) is in column 1, row 1: x = 23 + 87 = 110, y
    // = 60 + 112 = 172.
    auto button = platform::ui::Button::initWithFrame(
        Rect{kBorder + (kBorder + kIconWidth) * static_cast<double>(i % 4),
             kTopSpace + (kBorder + kButtonHeight) * static_cast<double>(i / 4), kIconWidth, kButtonHeight});
    button->setTitle(title(code), platform::ui::control_state::kNormal);
    button->setTitleColor(platform::ui::Color::darkGray(), platform::ui::control_state::kNormal);
    button->setTitleColor(platform::ui::Color::lightGray(), platform::ui::control_state::kDisabled);
    button->setTag(code + kButtonTagBase);
    // Decided once, while the sheet is built; a target that becomes available later stays disabled
    // in this panel.
    button->setEnabled(KVInterface_Share::canShare(code));
    button->addTarget(this, [weak, code](platform::ui::Control&) {
      if (auto panel = weak.lock()) panel->shareButtonClick(code);
    }, platform::ui::control_event::kTouchUpInside);
    panelBGView_->addSubview(button);
    buttons_.push_back(button);
  }
}

std::shared_ptr<platform::ui::Button> VmrSharePanelView::shareButton(int code) const {
  for (const auto& button : buttons_)
    if (button->tag() == code + kButtonTagBase) return button;
  return nullptr;
}

bool VmrSharePanelView::share(int code) {
  auto info = VelmoraLib::share()->shareInfo();
  // Copy link skips the host even when the host handles shares, and is done by the switch below.
  if (info && info->isHostHandleShare && code != kCopyLink) {
    auto host = info->shareDelegate.lock();
    // A host that has gone counts as a failed share; there is no fallback to the facade.
    if (!host) return false;
    const auto model = VmrGlobalVar::sharedVmrGlobalVar()->shareInfoModel();
    // A host that gives no result counts as not shared, so no success is reported.
    return host->useHostShareFunction(model ? model->dictFromModel() : platform::Json::object(), code).value_or(false);
  }
  switch (code) {
    case 0: return shareManage_->sendMsgToWX();
    case 1: return shareManage_->sendMsgToWXTimeLine();
    case 2: return shareManage_->sendMsgToQQ();
    case 3: return shareManage_->sendMsgToQZone();
    case 5: return shareManage_->sendMsgToWeibo();
    case kCopyLink: shareManage_->copyToPasteboard(); return true;
    // Code 4 and unknown codes end here when the facade does the sharing.
    default: return false;
  }
}

void VmrSharePanelView::shareButtonClick(int code) {
  auto button = shareButton(code);
  // A code without a button on this sheet is turned away here too, so share() runs for offered
  // targets only.
  if (!button || !button->isEnabled()) return;  // a disabled button takes no tap
  // Hiding removes the panel from its superview, which may drop the last other reference; this one
  // keeps it alive until the method returns.
  auto keep = shared_from_this();
  if (share(code) && succeeded_) {
    const std::string status = talkingDataStatus(code);
    // Copy link has an empty text in the table, so "To:Copy" is reported in its place.
    succeeded_(status.empty() || code == kCopyLink ? "To:Copy" : status);
  }
  VMR_LOG("点击分享按钮");
  // Runs after a failed share as well, so the panel closes either way.
  hideSharePanel();
}

void VmrSharePanelView::closeBtnClick() { hideSharePanel(); }

void VmrSharePanelView::hideSharePanel() {
  // The check makes a second hide do nothing.
  if (superview()) removeFromSuperview();
}
