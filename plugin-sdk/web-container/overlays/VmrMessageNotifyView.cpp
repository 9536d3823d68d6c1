/*
 * Builds a translucent black strip with one label and passes a tap on it to the click block its
 * owner has set. The set-up that needs a shared_ptr happens in initWithFrame, so a view made with
 * the public constructor alone has no label and must not be given a message. Position, timing and
 * removal are left to the owner.
 */
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/web-container/overlays/VmrMessageNotifyView.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "plugin-sdk/core/models/VmrMsgModel.h"
#include "plugin-sdk/web-container/overlays/VmrPageLayout.h"

using platform::ui::Color;
using platform::ui::Rect;

VmrMessageNotifyView::Metrics VmrMessageNotifyView::metricsForLayoutWidth(double layoutWidth) {
  // The match is exact: a width of 390 falls through to the smallest metrics.
  if (layoutWidth == 414) return {58.5, 27, 19.5};
  if (layoutWidth == 375) return {35, 16, 12};
  return {30, 10, 10};
}

std::shared_ptr<VmrMessageNotifyView> VmrMessageNotifyView::initWithFrame(const Rect& frame) {
  auto view = std::make_shared<VmrMessageNotifyView>(frame);
  // The font and inset follow the panel width, while the label's size follows the frame: at 375
  // for both, the label is 375 - 2 x 12 = 351 wide.
  const Metrics metrics = metricsForLayoutWidth(VmrScreenAdaptation::panelWidth());
  auto& label = view->messageLabel_;
  label = platform::ui::Label::initWithFrame(Rect(metrics.inset, 0, frame.width() - 2 * metrics.inset, frame.height()));
  label->setTextColor(Color::white());
  label->setTextAlignment(platform::ui::TextAlignment::Left);
  label->setFont(platform::ui::Font::systemFontOfSize(metrics.fontSize));
  label->setBackgroundColor(Color::clear());
  view->addSubview(label);
  // The view owns the recognizer, which holds this callback; a strong capture would form a cycle
  // and the banner would never be freed.
  std::weak_ptr<VmrMessageNotifyView> weak = view;
  view->tap_ = platform::ui::TapGestureRecognizer::initWithTarget(view.get(), [weak](platform::ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->notifyViewTaped();
  });
  view->addGestureRecognizer(view->tap_);
  return view;
}

VmrMessageNotifyView::VmrMessageNotifyView(const Rect& frame) : platform::ui::View(frame) {
  setBackgroundColor(Color::colorWithWhite(0, 0.8));
}

VmrMessageNotifyView::~VmrMessageNotifyView() {
  // Null when the view was made without initWithFrame.
  if (tap_) {
    tap_->setEnabled(false);
    tap_->setDelegate({});
  }
}

void VmrMessageNotifyView::showContentWithData(const VmrMsgModel& message) {
  messageLabel_->setText(message.vmr_msgContent);
}

void VmrMessageNotifyView::notifyViewTaped() {
  if (clickBlock_) clickBlock_();
}
