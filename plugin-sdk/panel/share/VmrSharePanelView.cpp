/*
 * Builds the share panel, runs its slide animations and turns a tap into a share, a statistics
 * event and, on success, a call of the success block. Creation takes a snapshot of the targets and
 * the content, then lays out the cover and the sheet; the target buttons are added when the panel
 * is first shown. The row index in the target table is the share code used throughout, from button
 * tag to statistics label. Closures hold the panel weakly, so its superview decides how long it
 * lives.
 */
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/panel/share/VmrSharePanelView.h"

#include "hybrid-framework/facades/KVInterface_Share.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/share/VmrShareItemButton.h"

using platform::ui::Rect;
using platform::ui::Size;

namespace {

constexpr const char* kEvent = "分享";

// One row per share code. The status serves both as the statistics label and as the text given to
// the success block; copy link has an empty one and is replaced by "To:Copy" there.
struct Target {
  const char* title;
  const char* image;
  const char* disabledImage;
  const char* status;
};
// The disabled picture of QQ zone is spelled as the bundle spells it.
constexpr Target kTargets[] = {
    {"微信", "ShareWechat", "ShareWechat_Disable", "WeChat"},
    {"朋友圈", "ShareFriend", "ShareFriend_Disable", "TimeLine"},
    {"QQ", "ShareQQ", "ShareQQ_Disable", "QQ"},
    {"QQ空间", "ShareQZone", "ShareQZone_DIsable", "QZone"},
    {"汇林通", "ShareHLX", "ShareHLX_Disable", "error"},
    {"微博", "ShareWeibo", "ShareWeibo_Disable", "Weibo"},
    {"复制链接", "ShareCopyLink", "ShareCopyLink_Disable", ""},
};

// Bounds the table lookup: kCopyLink is the last valid index, so a new row needs that limit moved
// too. Codes such as -1 or 9 give nullptr.
const Target* target(int code) {
  return code >= 0 && code <= VmrSharePanelView::kCopyLink ? &kTargets[code] : nullptr;
}

std::shared_ptr<ShareInfo> shareInfo() { return VelmoraLib::share()->shareInfo(); }

}  // namespace

VmrSharePanelView::VmrSharePanelView() : View(Rect{}) {}

VmrSharePanelView::~VmrSharePanelView() {
  if (panelCoverView_) {
    // Animation closures share ownership of the cover, so it can outlive the panel. Its recognizer
    // was created with the raw panel pointer as target and is therefore switched off here.
    for (const auto& recognizer : panelCoverView_->gestureRecognizers()) {
      recognizer->setDelegate({});
      recognizer->setEnabled(false);
    }
  }
  VMR_LOG("sharePanel对象销毁");
}

// Values follow the field order of Metrics. Four icons and five borders have to fit the panel's
// width: on 320 points 5 * 20 + 4 * 55 = 320, on 375 points 5 * 23 + 4 * 64 = 371. Changing an
// icon or border size must keep that sum within the width.
VmrSharePanelView::Metrics VmrSharePanelView::metricsForScreenWidth(double width) {
  if (width == 320) return {285, 20, 18, 55, 68, 76, 25};
  if (width == 375) return {334, 23, 21, 64, 80, 89, 29};
  return {369, 26, 23, 71, 88, 98, 32};
}

// The width comes from the screen adaptation and may be narrower than the screen, while the
// metrics are chosen by the real screen width. A screen lower than 480 is laid out as if it were
// 736 high.
Size VmrSharePanelView::screenArea() {
  const Size screen = platform::ui::Screen::mainScreen().bounds().size;
  return {VmrScreenAdaptation::panelWidth(), screen.height < 480 ? 736 : screen.height};
}

// The layout cannot happen in the constructor, because drawDefaultUI calls shared_from_this and
// needs a shared_ptr owner first.
std::shared_ptr<VmrSharePanelView> VmrSharePanelView::create() {
  auto panel = std::make_shared<VmrSharePanelView>();
  if (auto info = shareInfo())
    for (int code : info->shareItem)
      if (target(code)) panel->shareItemArray_.push_back(code);
  // Metrics and targets must both be in place before drawDefaultUI, which derives the sheet's
  // height from them.
  panel->metrics_ = metricsForScreenWidth(platform::ui::Screen::mainScreen().bounds().size.width);
  panel->drawDefaultUI();
  panel->setUserInteractionEnabled(true);
  auto model = VmrGlobalVar::sharedVmrGlobalVar()->shareInfoModel();
  // The share content is copied here, so a later change of the global model does not alter what an
  // open panel shares.
  panel->shareManage_ = KVInterface_Share::initWithShareModel(model ? std::optional<KVShareModel>(*model) : std::nullopt);
  return panel;
}

void VmrSharePanelView::drawDefaultUI() {
  const Size area = screenArea();
  const Metrics& m = metrics_;
  std::weak_ptr<VmrSharePanelView> weak = std::static_pointer_cast<VmrSharePanelView>(shared_from_this());

  panelCoverView_ = platform::ui::View::initWithFrame(Rect{0, 0, area.width, area.height});
  panelCoverView_->setBackgroundColor(platform::ui::Color::black());
  panelCoverView_->setAlpha(0);
  panelCoverView_->addGestureRecognizer(
      platform::ui::TapGestureRecognizer::initWithTarget(this, [weak](platform::ui::GestureRecognizer&) {
        if (auto panel = weak.lock()) panel->coverViewTap();
      }));
  addSubview(panelCoverView_);

  // Up to four targets need a single row, so one button height and one row gap are taken off: on
  // 375 points 334 - 89 - 29 = 216.
  const double height =
      shareItemArray_.size() > 4 ? m.panelBGHeight : m.panelBGHeight - m.buttonHeight - m.buttonSpace;
  // The sheet starts with its top edge at the bottom of the area, out of sight until
  // showSharePanel moves it up.
  panelBGView_ = platform::ui::View::initWithFrame(Rect{0, area.height, area.width, height});
  panelBGView_->setBackgroundColor(platform::ui::Color::white());
  panelBGView_->setUserInteractionEnabled(true);
  addSubview(panelBGView_);

  const double side = m.borderWidth + m.closeBtnWidth;
  // The touch area is larger than the picture. On 320 points the button is 38 wide at x = 320 - 20
  // - 18 - 10 = 272, and insets of 10 on each side leave an 18 by 18 image.
  closeBtn_ = platform::ui::Button::initWithFrame(
      Rect{area.width - m.borderWidth - m.closeBtnWidth - m.borderWidth / 2, m.borderWidth / 2, side, side});
  const double inset = m.borderWidth / 2;
  closeBtn_->setImageEdgeInsets({inset, inset, inset, inset});
  std::weak_ptr<platform::ui::Button> weakClose = closeBtn_;
  VmrTools::imageFromBundle("ShareClose", [weakClose](std::shared_ptr<platform::ui::Image> image) {
    if (auto close = weakClose.lock(); close && image) close->setImage(image, platform::ui::control_state::kNormal);
  });
  // The panel owns this button, so a strong capture would form a cycle and the panel would never
  // be destroyed.
  closeBtn_->addTarget(this, [weak](platform::ui::Control&) {
    if (auto panel = weak.lock()) panel->closeBtnClick();
  }, platform::ui::control_event::kTouchUpInside);
  panelBGView_->addSubview(closeBtn_);
}

bool VmrSharePanelView::isShareEnabled(int code) const {
  bool enabled = KVInterface_Share::canShare(code);
  // Without the kit's class this result replaces the facade's answer instead of adding to it. With
  // the class registered, the facade's answer stands.
  if (code == 5 && !platform::ClassRegistry::classExists("WeiboSDK")) {
    auto info = shareInfo();
    enabled = platform::ui::Application::shared().canOpenURL(std::string("sinaweibo") + "://") && info &&
              info->isHostHandleShare;
  }
  return enabled;
}

// Needs no null check on the table row, because create() kept only codes that have one.
void VmrSharePanelView::drawShareButton() {
  const Metrics& m = metrics_;
  std::weak_ptr<VmrSharePanelView> weak = std::static_pointer_cast<VmrSharePanelView>(shared_from_this());
  for (std::size_t i = 0; i < shareItemArray_.size(); ++i) {
    const int code = shareItemArray_[i];
    const Target* t = target(code);
    // Column is i % 4 and row is i / 4. The fifth target on 375 points (i = 4) lands at x = 23, y
    // = 80 + 29 + 89 = 198.
    const Rect frame{m.borderWidth + (m.borderWidth + m.iconWidth) * static_cast<double>(i % 4),
                     m.topSpace + (m.buttonSpace + m.buttonHeight) * static_cast<double>(i / 4), m.iconWidth,
                     m.buttonHeight};
    auto button = VmrShareItemButton::initWithFrame(frame, t->title, t->image, t->disabledImage);
    button->setTag(code + kButtonTagBase);
    button->addTarget(this, [weak, code](platform::ui::Control&) {
      if (auto panel = weak.lock()) panel->shareButtonClick(code);
    }, platform::ui::control_event::kTouchUpInside);
    // The enabled state is decided once, when the button is made; a kit or host setting that
    // changes later shows only in a new panel.
    button->setEnabled(isShareEnabled(code));
    panelBGView_->addSubview(button);
    buttons_.push_back(button);
  }
}

void VmrSharePanelView::showSharePanel() {
  // Buttons are added on the first show only, so a repeated call just runs the slide again and
  // adds no duplicates.
  if (buttons_.empty()) drawShareButton();
  auto cover = panelCoverView_;
  auto sheet = panelBGView_;
  // The top is the area's height less the sheet's own: 667 - 334 = 333 for two rows on a 375 point
  // screen.
  const double top = screenArea().height - sheet->frame().size.height;
  platform::ui::ViewAnimation::animateWithDuration(kAnimationDuration, [cover, sheet, top] {
    cover->setAlpha(kCoverAlpha);
    Rect frame = sheet->frame();
    frame.origin.y = top;
    sheet->setFrame(frame);
  });
}

void VmrSharePanelView::hideSharePanel() {
  auto cover = panelCoverView_;
  auto sheet = panelBGView_;
  const double bottom = screenArea().height;
  std::weak_ptr<VmrSharePanelView> weak = std::static_pointer_cast<VmrSharePanelView>(shared_from_this());
  platform::ui::ViewAnimation::animateWithDuration(
      kAnimationDuration,
      [cover, sheet, bottom] {
        cover->setAlpha(0);
        Rect frame = sheet->frame();
        frame.origin.y = bottom;
        sheet->setFrame(frame);
      },
      [weak](bool) {
        // Removal waits for the end of the slide. The superview check covers a panel that was
        // already taken out meanwhile, for instance by an earlier hide that finished first.
        if (auto panel = weak.lock(); panel && panel->superview()) panel->removeFromSuperview();
      });
}

bool VmrSharePanelView::pointInside(platform::ui::Point point, const platform::ui::Event* event) {
  (void)point, (void)event;
  return true;
}

// Finds the button by its tag. If the host lists a code twice, the first of the two buttons is
// returned.
std::shared_ptr<VmrShareItemButton> VmrSharePanelView::shareButton(int code) const {
  for (const auto& button : buttons_)
    if (button->tag() == code + kButtonTagBase) return button;
  return nullptr;
}

std::vector<std::string> VmrSharePanelView::getItemInfoWithItenEnum(int code) {
  const Target* t = target(code);
  if (!t) return {};
  return {t->title, t->image, t->disabledImage};
}

std::string VmrSharePanelView::talkingDataStatus(int code) {
  const Target* t = target(code);
  return t ? t->status : "error";
}

bool VmrSharePanelView::share(int code) {
  auto info = shareInfo();
  if (info && info->isHostHandleShare && code != kCopyLink) {
    // Once the host handles shares there is no fallback to the facade: a host object that is gone
    // means a failed share. An absent answer from the host also counts as failure, and a missing
    // model is sent as an empty object.
    auto host = info->shareDelegate.lock();
    if (!host) return false;
    const auto& model = shareManage_->shareInfoModel();
    return host->useHostShareFunction(model ? model->dictFromModel() : platform::Json::object(), code).value_or(false);
  }
  switch (code) {
    case 0: return shareManage_->sendMsgToWX();
    case 1: return shareManage_->sendMsgToWXTimeLine();
    case 2: return shareManage_->sendMsgToQQ();
    case 3: return shareManage_->sendMsgToQZone();
    case 5: return shareManage_->sendMsgToWeibo();
    case kCopyLink:
      shareManage_->copyToPasteboard();
      VmrTalkingData::trackEvent(kEvent, "复制链接");
      return true;
    // Code 4 has a table row but no facade call, so it ends here as a failure.
    default: return false;
  }
}

void VmrSharePanelView::shareButtonClick(int code) {
  auto button = shareButton(code);
  if (!button || !button->isEnabled()) return;  // a disabled button takes no tap
  // The success block is a member of the panel and may cause the panel's removal, so this
  // reference keeps the object alive until the method ends.
  auto keep = shared_from_this();
  const bool succeeded = share(code);
  const std::string status = talkingDataStatus(code);
  // Copy link is left out because share() has already recorded its own event.
  if (code != kCopyLink) VmrTalkingData::trackEventTo(kEvent, kEvent, status);
  if (succeeded && succeeded_) succeeded_(status.empty() || code == kCopyLink ? "To:Copy" : status);
  VMR_LOG("点击分享按钮");
  hideSharePanel();
}

void VmrSharePanelView::closeBtnClick() {
  // A tap on the cover comes through here too, so both ways of closing are counted as the same
  // cancel event.
  VmrTalkingData::trackEvent(kEvent, "取消");
  hideSharePanel();
}

void VmrSharePanelView::coverViewTap() { closeBtnClick(); }
