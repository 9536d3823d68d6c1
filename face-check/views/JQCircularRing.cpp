/*
 * Pairs a one-second repeating timer with a spinning picture and a centred number. Setting the
 * maximum clears the count, starting fires the timer once by hand, and each tick then advances the
 * count and redraws the number until the maximum is reached. Stopping keeps the count, so a later
 * start goes on from it.
 */
#include "face-check/views/JQCircularRing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "face-check/views/FaceConstraints.h"
#include "face-check/views/FaceScreenScale.h"
#include "face-check/views/FaceSpin.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace ui = platform::ui;

std::shared_ptr<JQCircularRing> JQCircularRing::create() {
  auto ring = std::make_shared<JQCircularRing>();
  // build runs after make_shared because shared_from_this needs an owning shared_ptr, which does
  // not exist yet inside the constructor.
  ring->build();
  return ring;
}

JQCircularRing::JQCircularRing() = default;

void JQCircularRing::build() {
  const double k = FaceScreenScale{}.width / 320;
  setBackgroundColor(ui::Color::clear());
  setHidden(true);
  auto self = std::static_pointer_cast<View>(shared_from_this());
  bottomView_ = ui::ImageView::initWithImage(ui::Image::imageNamed("myface.bundle/Face_timeAnimation"));
  bottomView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(bottomView_);
  numLabel_ = ui::Label::create();
  numLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
  numLabel_->setFont(ui::Font::systemFontOfSize(18 * k));
  numLabel_->setTextColor(ui::Color{93 / 255.0, 88 / 255.0, 88 / 255.0, 1});
  numLabel_->setTextAlignment(ui::TextAlignment::Center);
  numLabel_->setBackgroundColor(ui::Color::clear());
  addSubview(numLabel_);
  for (const auto& v : {std::static_pointer_cast<View>(bottomView_), std::static_pointer_cast<View>(numLabel_)})
    addConstraints(face_constraints::fill(v, self));
}

void JQCircularRing::show(int value) { numLabel_->setText(std::to_string(std::max(0, value))); }

void JQCircularRing::setMaxTime(float seconds) {
  if (timer_) timer_->invalidate();
  timer_ = nullptr;
  count_ = 0;
  maxTime_ = static_cast<int>(std::trunc(seconds));
  show(maxTime_);
}

void JQCircularRing::startAnimation() {
  setHidden(false);
  show(maxTime_);
  if (!timer_) {
    // The ring holds the timer, so the callback holds the ring weakly; a strong capture would make
    // a cycle.
    timer_ = platform::Timer::timer(
        1.0, true, [weak = std::weak_ptr<JQCircularRing>(std::static_pointer_cast<JQCircularRing>(shared_from_this()))](
                       platform::Timer&) {
          if (auto self = weak.lock()) self->timeChange();
        });
    timer_->addToRunLoop(platform::RunLoop::Mode::Default);
  }
  // The first tick comes at once and repeats the maximum: with 10, count_ becomes 1 and 10 - 1 + 1
  // shows 10, and the next tick shows 9. With 0 this tick already drops the timer.
  timer_->fire();
  if (maxTime_ == 0) {
    bottomView_->layer().removeAllAnimations();
    return;
  }
  addFaceSpin(bottomView_->layer(), 10);
}

void JQCircularRing::stopAnimation() {
  bottomView_->layer().removeAllAnimations();
  if (timer_) timer_->invalidate();
  timer_ = nullptr;
}

void JQCircularRing::timeChange() {
  ++count_;
  show(maxTime_ - count_ + 1);
  if (count_ >= maxTime_) {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
  }
}
