/*
 * Shows a user's portrait and name as they arrive in a notification. setPersonalData sets the name
 * at once and starts a chain for the picture: first the bundle's placeholder, scaled down into the
 * circle, then the portrait, which is set unscaled and fills it. The portrait's request starts
 * inside the placeholder's callback, which fixes the order of the two. resetUserInfo empties both
 * parts but does not stop a download already running. The callbacks hold the view weakly.
 */
#include "plugin-sdk/panel/personal-center/VmrMsgCenterUserInfoView.h"

#include "platform/foundation/Value.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/core/typeset/VmrTypeSet.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterImageFetch.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterParts.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterText.h"

using platform::ui::Color;
using platform::ui::Rect;

std::shared_ptr<VmrMsgCenterUserInfoView> VmrMsgCenterUserInfoView::initWithFrame(const Rect& frame) {
  auto view = std::make_shared<VmrMsgCenterUserInfoView>(frame);
  auto metrics = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double height = frame.height();
  const double side = metrics->userCenterUserInfoHeaderViewSize();
  auto& header = view->headerView_;
  header = VmrPersonalCenterParts::imageView(Rect(0, 0, side, side));
  header->setCenter({side / 2, height / 2});
  // The picture view is square, so a radius of half its width makes a circle: side 50 gives radius
  // 25.
  header->layer().setCornerRadius(header->frame().width() / 2);
  header->setClipsToBounds(true);  // the portrait shows as a circle, not only its border
  header->layer().setBorderWidth(1);
  header->layer().setBorderColor(Color::white());
  view->addSubview(header);

  const double font = metrics->userCenterUserInfoNameFont();
  auto& name = view->nameLabel_;
  // Placed from the picture's right edge, so the header's frame must be final by now. The y of 0
  // is replaced by the centring below.
  name = VmrPersonalCenterParts::label(Rect(header->frame().maxX() + metrics->userCenterUserInfoHeadNameGap(), 0,
                                            metrics->userCenterUserInfoNameViewWidth(), font),
                                       font, platform::ui::TextAlignment::Left);
  name->setCenter({name->center().x, height / 2});
  view->addSubview(name);

  view->gesture_ = VmrPersonalCenterParts::addTap(view, &VmrMsgCenterUserInfoView::userInfoClicked);
  return view;
}

VmrMsgCenterUserInfoView::VmrMsgCenterUserInfoView(const Rect& frame) : platform::ui::View(frame) {
  setBackgroundColor(Color::clear());
}

VmrMsgCenterUserInfoView::~VmrMsgCenterUserInfoView() {
  if (gesture_) gesture_->setEnabled(false);
}

void VmrMsgCenterUserInfoView::setPersonalData(const platform::Notification& notification) {
  // Read out before the load, since the callback may run after the notification is gone.
  const std::string headurl = platform::value::getString(notification.userInfo, "headurl");
  std::weak_ptr<VmrMsgCenterUserInfoView> weak = std::static_pointer_cast<VmrMsgCenterUserInfoView>(shared_from_this());
  VmrTools::imageFromBundle("loginHeader", [weak, headurl](std::shared_ptr<platform::ui::Image> placeholder) {
    auto self = weak.lock();
    // The chain ends here without a placeholder, and then no portrait is requested either.
    if (!self || !placeholder) return;
    self->headerView_->setImage(getScaleImage(placeholder, self->headerView_->frame()));
    if (headurl.empty()) return;
    // No cache path: the portrait is not written to disk, and each call downloads it again. A
    // failed download never calls back, so the placeholder stays.
    VmrPersonalCenterImageFetch::fetch(headurl, std::nullopt, [weak](std::shared_ptr<platform::ui::Image> portrait) {
      if (auto view = weak.lock()) view->headerView_->setImage(portrait);
    });
  });
  setName(platform::value::getString(notification.userInfo, "name"));
}

void VmrMsgCenterUserInfoView::setName(const std::string& name) {
  // A notification without a name leaves the former name on show; resetUserInfo is what clears it.
  if (name.empty()) {
    VMR_LOG("个人中心用户的名字为空，不做显示处理");
    return;
  }
  auto metrics = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double font = metrics->userCenterUserInfoNameFont();
  // The limit is a metric of its own, not the label's width. The name alone is measured against
  // it, and the dots are added after the cut.
  nameLabel_->setText(
      VmrPersonalCenterText::fitted(name, {metrics->userCenterUserInfoNameStrWidthLimit(), font}, font, "..."));
}

void VmrMsgCenterUserInfoView::resetUserInfo() {
  headerView_->setImage(nullptr);
  nameLabel_->setText("");
}

std::shared_ptr<platform::ui::Image> VmrMsgCenterUserInfoView::getScaleImage(
    const std::shared_ptr<platform::ui::Image>& image, const Rect& frame) {
  // Must come before the dereference below. The other failures, no bitmap, no context or no
  // result, hand back the picture unscaled.
  if (!image) return image;
  auto bitmap = platform::ui::render::bitmapFor(*image);
  // Twice the frame's size at scale 1. A frame of 50 by 50 gives a bitmap of 100 by 100.
  const double w = 2 * frame.width(), h = 2 * frame.height();
  auto context = platform::ui::GraphicsContext::createBitmap({w, h}, 1);
  if (!bitmap || !context) return image;
  const double factor = 0.707;
  // Equal margins centre the picture: at a width of 100 it is 70.7 wide and starts at 14.65, so it
  // ends at 85.35. Around it the bitmap is left undrawn. Width and height are scaled each to the
  // frame, so a picture of other proportions is stretched.
  context->drawImage(*bitmap, Rect((w - factor * w) / 2, (h - factor * h) / 2, factor * w, factor * h));
  auto made = context->makeImage();
  return made ? platform::ui::render::imageFor(*made) : image;
}

void VmrMsgCenterUserInfoView::userInfoClicked() {
  if (clickBlock_) clickBlock_();
}
