/*
 * Builds a track view and a fill view on demand and sizes the fill to the stored fraction at
 * layout. setProgress() only stores the value and asks for layout. Colours set before the parts
 * exist wait in the optionals until ensureParts() applies them.
 */
#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

ProgressView::ProgressView(Style style) : View(Rect(0, 0, 0, kHeight)), style_(style) {}

std::shared_ptr<ProgressView> ProgressView::initWithFrame(const Rect& frame) {
  auto view = std::make_shared<ProgressView>(Style::Default);
  view->setFrame(frame);
  return view;
}

void ProgressView::ensureParts() {
  if (track_) return;
  track_ = std::make_shared<View>();
  fill_ = std::make_shared<View>();
  track_->setUserInteractionEnabled(false);
  fill_->setUserInteractionEnabled(false);
  addSubview(track_);
  // Added after the track so that it lies on top of it.
  addSubview(fill_);
  track_->setBackgroundColor(trackTint_.value_or(Color::rgb255(183, 183, 183)));
  fill_->setBackgroundColor(progressTint_.value_or(tintColor()));
}

std::shared_ptr<View> ProgressView::progressBar() {
  ensureParts();
  layoutIfNeeded();
  return fill_;
}

void ProgressView::setProgress(float progress, bool animated) {
  (void)animated;
  // std::clamp would let NaN through, and the fill would get a NaN width.
  if (std::isnan(progress)) progress = 0;
  progress_ = std::clamp(progress, 0.0f, 1.0f);
  setNeedsLayout();
}

void ProgressView::setProgressTintColor(std::optional<Color> c) {
  progressTint_ = c;
  if (fill_) fill_->setBackgroundColor(c.value_or(tintColor()));
}

void ProgressView::setTrackTintColor(std::optional<Color> c) {
  trackTint_ = c;
  if (track_) track_->setBackgroundColor(c.value_or(Color::rgb255(183, 183, 183)));
}

void ProgressView::layoutSubviews() {
  ensureParts();
  const Rect b = bounds();
  track_->setFrame(b);
  // At 0.25 a 200-point bar gets a fill 50 wide.
  fill_->setFrame(Rect(b.x(), b.y(), b.width() * progress_, b.height()));
}

}  // namespace platform::ui
