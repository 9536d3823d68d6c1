#include "plugin-sdk/plugin-center/tiles/VmrRedPointView.h"

#include "platform/foundation/Text.h"
#include "plugin-sdk/core/typeset/VmrTypeSet.h"

using namespace platform::ui;

std::shared_ptr<VmrRedPointView> VmrRedPointView::initWithFrame(const Rect& frame, bool isNumberShow) {
  auto point = std::make_shared<VmrRedPointView>(frame);
  point->setBackgroundColor(Color::clear());
  point->setUserInteractionEnabled(false);
  point->redPointView_ = View::create();
  point->redPointView_->setBackgroundColor(Color::rgb255(239, 0, 0));
  point->redPointView_->layer().setBorderWidth(1.0);
  point->redPointView_->layer().setBorderColor(Color::white());
  point->addSubview(point->redPointView_);
  if (isNumberShow) {
    point->numLabel_ = Label::create();
    point->numLabel_->setBackgroundColor(Color::clear());
    point->numLabel_->setTextAlignment(TextAlignment::Right);
    point->numLabel_->setTextColor(Color::white());
    point->addSubview(point->numLabel_);
  }
  point->setHidden(true);
  return point;
}

void VmrRedPointView::setNumStr(const std::string& numStr) {
  if (platform::text::equalsIgnoreCase(numStr, numStr_)) return;
  numStr_ = numStr;
  setNeedsLayout();
  layoutIfNeeded();
}

void VmrRedPointView::layoutSubviews() {
  View::layoutSubviews();
  if (numStr_.empty() || platform::text::equalsIgnoreCase(numStr_, "0")) {
    setHidden(true);
    return;
  }
  setHidden(false);
  const double w = VmrTypeSet::getStringWidth(numStr_, 9.0, 9.0);
  const Rect b = bounds();
  redPointView_->setFrame(Rect(b.width() - w - 22, b.height() - 9, 9, 9));
  redPointView_->layer().setCornerRadius(4.5);
  if (numLabel_) {
    numLabel_->setText(numStr_);
    numLabel_->setFont(Font::systemFontOfSize(9.0));
    numLabel_->setFrame(Rect(b.width() - 9 - w, b.height() - 9, w, 9));
  }
}
