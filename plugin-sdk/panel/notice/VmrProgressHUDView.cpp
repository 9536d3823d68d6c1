/*
 * Builds a short-lived notice, attaches it to a host view and leaves its removal to the animation,
 * so a caller need not keep the returned pointer.
 */
#include "plugin-sdk/panel/notice/VmrProgressHUDView.h"

#include "platform/ui/Animation.h"

using namespace platform::ui;

std::shared_ptr<VmrProgressHUDView> VmrProgressHUDView::initWithFrame(const Rect& frame) {
  auto notice = std::make_shared<VmrProgressHUDView>(frame);
  // Runs after construction because the label takes its frame from bounds(). A notice made by the
  // constructor alone has a null titleLabel_, which showFailProgressHUDToView would dereference.
  notice->initSubView();
  return notice;
}

void VmrProgressHUDView::initSubView() {
  setBackgroundColor(Color::gray());
  titleLabel_ = Label::initWithFrame(bounds());
  titleLabel_->setFont(Font::systemFontOfSize(14));
  titleLabel_->setTextColor(Color::white());
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setBackgroundColor(Color::clear());
  titleLabel_->setNumberOfLines(1);
  addSubview(titleLabel_);
}

std::shared_ptr<VmrProgressHUDView> VmrProgressHUDView::showFailProgressHUDToView(const std::shared_ptr<View>& view,
                                                                                   const std::string& message) {
  if (!view) return nullptr;
  auto notice = initWithFrame(Rect(0, 0, kWidth, kHeight));
  notice->titleLabel_->setText(message);
  notice->setCenter(view->center());
  view->addSubview(notice);
  startAnimationWithView(notice);
  return notice;
}

void VmrProgressHUDView::startAnimationWithView(const std::shared_ptr<VmrProgressHUDView>& notice) {
  if (!notice) return;
  std::weak_ptr<VmrProgressHUDView> weak = notice;
  // Duration 0.5 follows a delay of 1.0, so removal comes about 1.5 s after the call. The
  // completion block holds only a weak pointer and does nothing if the notice is already gone.
  ViewAnimation::animateWithDuration(
      0.5, 1.0, 0, [notice] { notice->setAlpha(0); },
      [weak](bool) {
        if (auto shown = weak.lock()) shown->removeFromSuperview();
      });
}
