/*
 * Runs a short count on a repeating timer, with the label's own text as the counter. Showing
 * resets that text and starts the timer and the spin; each tick parses the number, lowers it, and
 * at zero ends the count and calls the delegate. Hiding early drops the timer, so the delegate is
 * not called.
 */
#include "face-check/views/JQPromptView.h"

#include <string>

#include "face-check/views/FaceScreenScale.h"
#include "face-check/views/FaceSpin.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace ui = platform::ui;

std::shared_ptr<JQPromptView> JQPromptView::initWithFrame(const ui::Rect& frame, bool) {
  auto view = std::make_shared<JQPromptView>(frame);
  view->build();
  return view;
}

JQPromptView::JQPromptView(const ui::Rect& frame) : View(frame) {}

void JQPromptView::build() {
  const FaceScreenScale s;
  const double k = s.width / 320;
  setBackgroundColor(ui::Color::clear());
  auto labelBG = ui::Image::imageNamed("myface.bundle/Face_labelBG");
  // A missing picture gives a zero size, so the view is still built.
  const ui::Size tv = labelBG ? labelBG->size() : ui::Size{};
  timeView_ = ui::ImageView::initWithFrame(ui::Rect(0, 0, tv.width, tv.height));
  timeView_->setBackgroundColor(ui::Color::clear());
  timeView_->setUserInteractionEnabled(true);
  addSubview(timeView_);

  auto spinner = ui::Image::imageNamed("myface.bundle/Face_timeStart");
  const ui::Size is = spinner ? spinner->size() : ui::Size{};
  // The offset below the middle follows the screen height, 667 giving 55 * 667 / 568 = 64.6, but
  // 480 keeps the full 55 instead of shrinking to about 46.5.
  const double d = s.height == 480 ? 55 : 55 * s.height / 568;
  imageView_ = ui::ImageView::initWithImage(spinner);
  imageView_->setFrame(ui::Rect(0, 0, is.width * k, is.height * k));
  imageView_->setCenter(ui::Point{tv.width / 2, frame().size.height / 2 + d});
  label_ = ui::Label::initWithFrame(imageView_->frame());
  label_->setText("3");
  label_->setFont(ui::Font::boldSystemFontOfSize(63 * k));
  label_->setTextColor(ui::Color::white());
  label_->setTextAlignment(ui::TextAlignment::Center);
  label_->setBackgroundColor(ui::Color::clear());
  // Shown inside the time view, whose origin is the banner's.
  timeView_->addSubview(imageView_);
  timeView_->addSubview(label_);
}

void JQPromptView::showPrompt() {
  timeView_->setHidden(true);
  setHidden(false);
  startTimer();
}

void JQPromptView::hidePrompt() {
  setHidden(true);
  if (changeTimer_) changeTimer_->invalidate();
  changeTimer_ = nullptr;
}

void JQPromptView::startTimer() {
  label_->setText("2");
  timeView_->setHidden(false);
  addFaceSpin(imageView_->layer(), 2);
  changeTimer_ = platform::Timer::scheduledTimer(
      1.0, true, [weak = std::weak_ptr<JQPromptView>(std::static_pointer_cast<JQPromptView>(shared_from_this()))](platform::Timer&) {
        if (auto self = weak.lock()) self->stopTimeView();
      });
}

// From "2" the first tick writes "1" and the second reaches 0 and ends the count. Text that stoi
// rejects is taken as 0 and ends it too.
void JQPromptView::stopTimeView() {
  int n = 0;
  try {
    n = std::stoi(label_->text()) - 1;
  } catch (...) {
    n = 0;
  }
  if (n != 0) {
    label_->setText(std::to_string(n));
    return;
  }
  // The timer is dropped and the view hidden before the call, so the delegate finds the count
  // already over.
  if (changeTimer_) changeTimer_->invalidate();
  changeTimer_ = nullptr;
  imageView_->layer().removeAllAnimations();
  setHidden(true);
  if (auto d = delegate()) d->promptViewFinish();
}
