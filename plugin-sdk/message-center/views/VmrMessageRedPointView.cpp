#include "plugin-sdk/message-center/views/VmrMessageRedPointView.h"

#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"

using namespace platform::ui;

namespace {
double side() { return 23 * VmrScreenAdaptation::sharedVmrScreenAdaptation()->adaptRatio(); }
}  // namespace

std::shared_ptr<VmrMessageRedPointView> VmrMessageRedPointView::create() {
  auto badge = std::make_shared<VmrMessageRedPointView>(Rect(0, 0, side(), side()));
  badge->setBackgroundColor(Color::clear());
  badge->setUserInteractionEnabled(true);
  badge->defaultTransform_ = badge->transform();
  badge->initRedPointUI();
  badge->showWriteLine();
  return badge;
}

void VmrMessageRedPointView::initRedPointUI() {
  const Rect frame(0, 0, side(), side());
  redPointView_ = View::initWithFrame(frame);
  redPointView_->setBackgroundColor(Color::rgb255(239, 0, 0));
  redPointView_->layer().setCornerRadius(side() * 0.5);
  addSubview(redPointView_);
  redButton_ = Button::initWithFrame(frame);
  redButton_->setBackgroundColor(Color::clear());
  std::weak_ptr<VmrMessageRedPointView> weak = std::static_pointer_cast<VmrMessageRedPointView>(shared_from_this());
  redButton_->addTarget(this, [weak](Control&) {
    if (auto badge = weak.lock()) badge->redPointButtonClick();
  }, control_event::kTouchUpInside);
  addSubview(redButton_);
  numLabel_ = Label::initWithFrame(frame);
  numLabel_->setFont(Font::systemFontOfSize(18));
  numLabel_->setBackgroundColor(Color::clear());
  numLabel_->setTextColor(Color::white());
  numLabel_->setTextAlignment(TextAlignment::Center);
  numLabel_->setAdjustsFontSizeToFitWidth(true);
  redPointView_->addSubview(numLabel_);
}

void VmrMessageRedPointView::setNumStr(int count) {
  numStr_ = count;
  setNeedsLayout();
}

void VmrMessageRedPointView::layoutSubviews() {
  View::layoutSubviews();
  numLabel_->setText(numStr_ < 100 ? std::to_string(numStr_) : "99+");
  setHidden(numStr_ == 0);
}

void VmrMessageRedPointView::redPointButtonClick() {
  if (auto delegate = delegate_.lock()) delegate->redPointClick();
}

void VmrMessageRedPointView::showWriteLine() {
  if (!writeLine_) {
    const double r = VmrScreenAdaptation::sharedVmrScreenAdaptation()->adaptRatio();
    writeLine_ = View::initWithFrame(Rect(-5 * r, frame().height() * 0.5, 5 * r, 2));
    writeLine_->setBackgroundColor(Color::white());
    insertSubviewBelow(writeLine_, redPointView_);
  }
  writeLine_->setHidden(false);
}

void VmrMessageRedPointView::hideWriteLine() {
  if (writeLine_) writeLine_->setHidden(true);
}

void VmrMessageRedPointView::setRedPointTransform(double s) {
  setTransform(defaultTransform_.scale(s, s));
}
