/*
 * Assembles the login prompt from a picture and a label and forwards its taps to a callback the
 * owner sets. The building happens in a static factory and not in the constructor, because the tap
 * helper needs a shared_ptr to the finished view. The sizes come from the shared screen metrics,
 * and the picture is placed first since the title starts from its right edge. Later changes reach
 * only the title.
 */
#include "plugin-sdk/panel/personal-center/VmrMsgCenterLoginView.h"

#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterParts.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterText.h"

using platform::ui::Color;
using platform::ui::Rect;

std::shared_ptr<VmrMsgCenterLoginView> VmrMsgCenterLoginView::initWithFrame(const Rect& frame) {
  auto view = std::make_shared<VmrMsgCenterLoginView>(frame);
  auto metrics = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double height = frame.height();
  const double side = metrics->userCenterUnloginHeadViewSize();
  // A reference to the member, so the assignment below fills the view itself.
  auto& header = view->headerView_;
  header = VmrPersonalCenterParts::imageView(Rect(0, 0, side, side));
  header->setCenter({header->center().x, height / 2});
  // The load callback holds the picture view weakly: a picture that comes after the view is gone
  // is dropped, and a missing one leaves the picture view as it is.
  std::weak_ptr<platform::ui::ImageView> weakHeader = header;
  VmrTools::imageFromBundle("loginHeader", [weakHeader](std::shared_ptr<platform::ui::Image> image) {
    if (auto target = weakHeader.lock(); target && image) target->setImage(image);
  });
  view->addSubview(header);

  const double font = metrics->userCenterUnloginTextFontSize();
  auto& label = view->tipLabel_;
  label = VmrPersonalCenterParts::label(Rect(header->frame().maxX() + metrics->userCenterUnloginHeadViewTextGap(), 0,
                                             metrics->userCenterLoginTextViewMaxWidth(), font),
                                        font, platform::ui::TextAlignment::Left);
  // Only the vertical position moves. With a height of 80 and a font size of 16 the label runs
  // from y 32 to 48.
  label->setCenter({label->center().x, height / 2});
  label->setText(kDefaultTitle);
  view->addSubview(label);

  view->gesture_ = VmrPersonalCenterParts::addTap(view, &VmrMsgCenterLoginView::loginViewClicked);
  return view;
}

VmrMsgCenterLoginView::VmrMsgCenterLoginView(const Rect& frame) : platform::ui::View(frame) {
  setBackgroundColor(Color::clear());
}

VmrMsgCenterLoginView::~VmrMsgCenterLoginView() {
  // A view made by the constructor alone has no gesture, hence the check. The recognizer is shared
  // and may outlive the view.
  if (gesture_) gesture_->setEnabled(false);
}

void VmrMsgCenterLoginView::setLoginViewTitle(const std::string& title) {
  // The title shown so far stays, be it the default or an earlier one.
  if (title.empty()) {
    VMR_LOG("个人中心登录视图的标题文案为空，不做显示处理");
    return;
  }
  const double font = VmrScreenAdaptation::sharedVmrScreenAdaptation()->userCenterUnloginTextFontSize();
  tipLabel_->setText(VmrPersonalCenterText::fitted(title, {tipLabel_->frame().width(), font}, font, ""));
}

void VmrMsgCenterLoginView::loginViewClicked() {
  if (clickBlock_) clickBlock_();
}
