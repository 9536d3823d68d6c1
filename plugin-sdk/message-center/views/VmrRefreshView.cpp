/*
 * The footer is built once from its frame and then redrawn through setState, which maps each state
 * to arrow, spinner and text. Two fields drive it: state_ is the last state asked for, while
 * loading_ holds the loading look until the owner calls setLoading(false). The two can differ, so
 * state() may report Pulling while the strip still shows its spinner.
 */
#include "plugin-sdk/message-center/views/VmrRefreshView.h"

#include <numbers>

#include "platform/ui/LayerAnimation.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/tools/VmrTools.h"

using namespace platform::ui;

namespace {

constexpr const char* kNormalText = "上拉可以加载更多数据";
constexpr const char* kPullingText = "松开立即加载更多数据";
constexpr const char* kLoadingText = "正在加载";
constexpr const char* kReachEndText = "没有更多消息";

Color footerColour() { return Color::rgb255(118, 100, 208); }

}  // namespace

std::shared_ptr<VmrRefreshView> VmrRefreshView::initWithFrame(const Rect& frame) {
  auto footer = std::make_shared<VmrRefreshView>(frame);
  footer->initContents();
  return footer;
}

void VmrRefreshView::initContents() {
  setAutoresizingMask(autoresizing::kFlexibleWidth);
  setBackgroundColor(footerColour());
  const double width = frame().width();
  const double height = frame().height();

  // In a strip 50 high the label starts at 17.5 and the arrow, 40 high, at 5, so both are centred
  // vertically.
  stateLabel_ = Label::initWithFrame(Rect(0, (height - 15) / 2, width, 15));
  stateLabel_->setFont(Font::systemFontOfSize(15));
  stateLabel_->setTextColor(Color::white());
  stateLabel_->setTextAlignment(TextAlignment::Center);
  stateLabel_->setBackgroundColor(footerColour());
  stateLabel_->setAutoresizingMask(autoresizing::kFlexibleWidth);
  stateLabel_->setText(kNormalText);
  addSubview(stateLabel_);

  const double screenWidth = Screen::mainScreen().bounds().width();
  const double arrowX = screenWidth == 320 ? 42 : 60;
  // This view is never added as a subview. It only supplies the frame for the arrow layer and the
  // centre for the spinner, so the two occupy the same spot: with x = 42 and height 50, the centre
  // is (49.5, 25).
  arrowView_ = ImageView::initWithFrame(Rect(arrowX, (height - 40) / 2, 15, 40));
  arrow_ = Layer::layer();
  arrow_->setFrame(arrowView_->frame());
  arrow_->setContentsGravity(Layer::ContentsGravity::ResizeAspect);
  arrow_->setAffineTransform(AffineTransform::identity());
  layer().addSublayer(arrow_);
  // The picture may arrive after the footer is gone, so the callback holds the layer weakly. A
  // null picture leaves the contents as they are.
  std::weak_ptr<Layer> weakArrow = arrow_;
  VmrTools::imageFromBundle("arrow", [weakArrow](std::shared_ptr<Image> image) {
    if (auto arrow = weakArrow.lock(); arrow && image) arrow->setContents(std::move(image));
  });

  activityView_ = ActivityIndicatorView::initWithActivityIndicatorStyle(ActivityIndicatorView::Style::Gray);
  activityView_->setCenter(arrowView_->center());
  addSubview(activityView_);
}

void VmrRefreshView::setArrowTransform(const AffineTransform& transform, bool animated) {
  Transaction::begin();
  // An explicit duration of 0 makes the turn immediate, where a layer would otherwise animate the
  // change by itself.
  Transaction::setAnimationDuration(animated ? 0.3 : 0);
  arrow_->setAffineTransform(transform);
  Transaction::commit();
}

void VmrRefreshView::setState(VmrRefreshState state, bool animated) {
  // Scroll callbacks repeat the same state many times in one drag; those calls end here and do not
  // restart the arrow's turn.
  if (state == state_) return;
  state_ = state;
  // Loading and ReachEnd still get through, so a load that finds the last page can replace the
  // loading text at once.
  if (loading_ && (state == VmrRefreshState::Normal || state == VmrRefreshState::Pulling)) return;
  switch (state) {
    case VmrRefreshState::Normal:
      arrow_->setHidden(false);
      setArrowTransform(AffineTransform::identity(), animated);
      activityView_->setHidden(true);
      activityView_->stopAnimating();
      stateLabel_->setText(kNormalText);
      break;
    case VmrRefreshState::Pulling:
      arrow_->setHidden(false);
      setArrowTransform(AffineTransform::makeRotation(std::numbers::pi), animated);
      activityView_->setHidden(true);
      activityView_->stopAnimating();
      stateLabel_->setText(kPullingText);
      break;
    case VmrRefreshState::Loading:
      arrow_->setHidden(true);
      activityView_->setHidden(false);
      activityView_->startAnimating();
      // No state clears this again, not even ReachEnd; only setLoading does.
      loading_ = true;
      stateLabel_->setText(kLoadingText);
      break;
    case VmrRefreshState::ReachEnd:
      arrow_->setHidden(true);
      stateLabel_->setText(kReachEndText);
      activityView_->setHidden(true);
      activityView_->stopAnimating();
      break;
  }
}
