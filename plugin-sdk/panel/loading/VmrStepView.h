#pragma once
// One bar of the loading game's rotating ring: a clear view whose black
// column is its outer part. The ring makes each step view as tall as the bar
// plus the inner radius and turns it about its bottom centre; the step keeps
// the angle bookkeeping the ring needs (its angle at rotation 0 and now, in
// degrees) and the delegate that hears when it passes the top. Main thread.
#include <memory>

#include "platform/ui/View.h"
#include "plugin-sdk/panel/loading/VmrStepRotationDoublePI.h"

class VmrStepView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrStepView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrStepView(const platform::ui::Rect& frame) : View(frame) {}

  std::shared_ptr<VmrStepRotationDoublePI> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<VmrStepRotationDoublePI>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<platform::ui::View>& columnView() const { return columnView_; }
  // Lays the column out as (0, 0, width, height - r); r is not kept.
  void setIndicatorRadius(double indicatorRadius);
  double originalAngle() const { return originalAngle_; }
  void setOriginalAngle(double degrees) { originalAngle_ = degrees; }
  double nowAngle() const { return nowAngle_; }
  void setNowAngle(double degrees) { nowAngle_ = degrees; }

 private:
  std::weak_ptr<VmrStepRotationDoublePI> delegate_;
  std::shared_ptr<platform::ui::View> columnView_;
  double originalAngle_ = 0;
  double nowAngle_ = 0;
};
