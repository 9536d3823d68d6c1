#include "plugin-sdk/panel/personal-center/VmrMsgCenterLoginView.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/personal-center/VmrPersonalCenterText.h"

using platform::ui::Color;
using platform::ui::Rect;

std::shared_ptr<VmrMsgCenterLoginView> VmrMsgCenterLoginView::initWithFrame(const Rect& frame) {
  auto view = std::make_shared<VmrMsgCenterLoginView>(frame);
  auto metrics = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double height = frame.height();
  const double side = metrics->userCenterUnloginHeadViewSize();
  auto& header = view->headerView_;
  header = platform::ui::ImageView::initWithFrame(Rect(0, 0, side, side));
  header->setCenter({header->center().x, height / 2});
  header->setUserInteractionEnabled(true);
  header->setBackgroundColor(Color::clear());
  std::weak_ptr<platform::ui::ImageView> weakHeader = header;
  VmrTools::imageFromBundle("loginHeader", [weakHeader](std::shared_ptr<platform::ui::Image> image) {
    if (auto target = weakHeader.lock(); target && image) target->setImage(image);
  });
  view->addSubview(header);

  const double font = metrics->userCenterUnloginTextFontSize();
  auto& label = view->tipLabel_;
  label = platform::ui::Label::initWithFrame(Rect(header->frame().maxX() + metrics->userCenterUnloginHeadViewTextGap(),
                                                  0, metrics->userCenterLoginTextViewMaxWidth(), font));
  label->setCenter({label->center().x, height / 2});
  label->setUserInteractionEnabled(true);
  label->setBackgroundColor(Color::clear());
  label->setTextColor(Color::white());
  label->setFont(platform::ui::Font::systemFontOfSize(font));
  label->setText(kDefaultTitle);
  view->addSubview(label);

  std::weak_ptr<VmrMsgCenterLoginView> weak = view;
  view->gesture_ = platform::ui::TapGestureRecognizer::initWithTarget(view.get(), [weak](platform::ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->loginViewClicked();
  });
  view->addGestureRecognizer(view->gesture_);
  return view;
}

VmrMsgCenterLoginView::VmrMsgCenterLoginView(const Rect& frame) : platform::ui::View(frame) {
  setBackgroundColor(Color::clear());
}

VmrMsgCenterLoginView::~VmrMsgCenterLoginView() {
  if (gesture_) gesture_->setEnabled(false);
}

void VmrMsgCenterLoginView::setLoginViewTitle(const std::string& title) {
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
