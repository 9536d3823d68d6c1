/*
 * Builds a clear step with a black column inside; the column gets its frame only in
 * setIndicatorRadius, so the step needs its own size first.
 */
#include "plugin-sdk/panel/loading/VmrStepView.h"

using namespace platform::ui;

std::shared_ptr<VmrStepView> VmrStepView::initWithFrame(const Rect& frame) {
  auto step = std::make_shared<VmrStepView>(frame);
  step->setBackgroundColor(Color::clear());
  step->columnView_ = View::create();
  step->columnView_->setBackgroundColor(Color::black());
  step->addSubview(step->columnView_);
  return step;
}

void VmrStepView::setIndicatorRadius(double indicatorRadius) {
  const Rect b = bounds();
  // A step 100 high with a radius of 70 gets a column 30 high at its top; a later resize needs
  // another call.
  columnView_->setFrame(Rect(0, 0, b.width(), b.height() - indicatorRadius));
}
