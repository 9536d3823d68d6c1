#pragma once
// Scroll views: content larger than the view, moved by dragging, with paging,
// bouncing, deceleration on the run loop's clock and zooming.
//
// A drag reaches the delegate in the platform's order: will-begin-dragging,
// did-scroll while it moves, will-end-dragging with the velocity (points per
// millisecond, positive when the offset grows) and the target offset (which the
// delegate may change), did-end-dragging with will-decelerate, then
// will-begin-decelerating, did-scroll frames and did-end-decelerating. While it
// is dragged and decelerating, the main run loop is in Tracking mode.
#include <memory>
#include <optional>

#include "platform/foundation/Timer.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  virtual void scrollViewWillEndDragging(ScrollView&, Point velocity, Point& targetContentOffset) {
    (void)velocity;
    (void)targetContentOffset;
  }
  virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) { (void)willDecelerate; }
  virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
  virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
  virtual void scrollViewWillBeginZooming(ScrollView&, View* view) { (void)view; }
  virtual void scrollViewDidEndZooming(ScrollView&, View* view, double scale) {
    (void)view;
    (void)scale;
  }
  virtual void scrollViewDidZoom(ScrollView&) {}
  virtual std::optional<bool> scrollViewShouldScrollToTop(ScrollView&) { return std::nullopt; }
  virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

class ScrollView : public View {
 public:
  static constexpr double kDecelerationRateNormal = 0.998;
  static constexpr double kDecelerationRateFast = 0.99;
  // How long a touch on the content is held back to see whether it scrolls.
  static constexpr double kContentTouchDelay = 0.15;
  // Duration of setContentOffset(..., true).
  static constexpr double kScrollAnimationDuration = 0.3;
  // A paged drag released faster than this (points per millisecond) turns the page.
  static constexpr double kPagingFlickVelocity = 0.3;
  enum class IndicatorStyle { Default, Black, White };

  explicit ScrollView(const Rect& frame = {});
  ~ScrollView() override;
  static std::shared_ptr<ScrollView> initWithFrame(const Rect& frame) { return std::make_shared<ScrollView>(frame); }

  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }

  // "contentOffset", "contentSize" and "contentInset" can be observed.
  Point contentOffset() const { return bounds().origin; }
  // Moves the content; a running deceleration goes on.
  void setContentOffset(Point offset);
  // Animated: a 0.3 s scroll ending with did-end-scrolling-animation. Not
  // animated: the offset is set and any scrolling animation or deceleration stops.
  void setContentOffset(Point offset, bool animated);
  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets insets);
  void scrollRectToVisible(const Rect& rect, bool animated);
  // The offsets the content may rest at.
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool e);
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool e) { pagingEnabled_ = e; }
  bool bounces() const { return bounces_; }
  void setBounces(bool b) { bounces_ = b; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
  bool isDirectionalLockEnabled() const { return directionalLock_; }
  void setDirectionalLockEnabled(bool b) { directionalLock_ = b; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool b) { scrollsToTop_ = b; }
  double decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(double r);
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool d) { delaysContentTouches_ = d; }
  bool canCancelContentTouches() const { return canCancelContentTouches_; }
  void setCanCancelContentTouches(bool c) { canCancelContentTouches_ = c; }

  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; }
  IndicatorStyle indicatorStyle() const { return indicatorStyle_; }
  void setIndicatorStyle(IndicatorStyle s) { indicatorStyle_ = s; }
  EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(EdgeInsets e) { indicatorInsets_ = e; }
  void flashScrollIndicators() {}

  // The user has touched the content (and may start dragging).
  bool isTracking() const { return tracking_; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  bool isZooming() const { return zooming_; }
  bool isZoomBouncing() const { return false; }

  double zoomScale() const { return zoomScale_; }
  void setZoomScale(double scale, bool animated = false);
  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double s) { minimumZoomScale_ = s; }
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double s) { maximumZoomScale_ = s; }
  bool bouncesZoom() const { return bouncesZoom_; }
  void setBouncesZoom(bool b) { bouncesZoom_ = b; }
  void zoomToRect(const Rect& rect, bool animated);

  std::shared_ptr<PanGestureRecognizer> panGestureRecognizer();
  std::shared_ptr<PinchGestureRecognizer> pinchGestureRecognizer();
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers() override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

  // Whether a touch on the content may be taken away when it becomes a scroll:
  // yes, except for controls.
  virtual bool touchesShouldCancelInContentView(View* view);
  // Whether held-back content touches are delivered at all.
  virtual bool touchesShouldBegin(const TouchSet& touches, const Event* event, View* view);

  void setBounds(const Rect& bounds) override;
  ObservedValue observedValueForKeyPath(const std::string& keyPath) const override;

  // The status bar was tapped and this is the one scroll view to answer.
  void scrollToTopFromStatusBar();

 protected:
  // After every change of the offset (did-scroll has been sent).
  virtual void contentOffsetDidChange() {}

 private:
  class Pan;
  friend class Pan;
  enum class Motion { None, Decelerating, Animating };
  void handlePan(PanGestureRecognizer& pan);
  void handlePinch(PinchGestureRecognizer& pinch);
  void touchDown();
  void touchSequenceEnded();
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  Point clampOffset(Point p) const;
  Point restingOffset(Point p) const;
  Point rubberBand(Point raw) const;
  Point dragTarget(Point velocity) const;
  void startMotion(Motion kind, Point target);
  void step();
  void stopMotion(bool reportDecelerationEnd);
  void finishMotion();
  void endDrag(Point velocity);
  void applyZoom(double scale);

  std::weak_ptr<ScrollViewDelegate> delegate_;
  Size contentSize_;
  EdgeInsets contentInset_;
  bool scrollEnabled_ = true;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool directionalLock_ = false;
  bool scrollsToTop_ = true;
  double decelerationRate_ = kDecelerationRateNormal;
  bool delaysContentTouches_ = true;
  bool canCancelContentTouches_ = true;
  bool showsHorizontal_ = true;
  bool showsVertical_ = true;
  IndicatorStyle indicatorStyle_ = IndicatorStyle::Default;
  EdgeInsets indicatorInsets_;
  bool tracking_ = false;
  bool dragging_ = false;
  bool decelerating_ = false;
  bool zooming_ = false;
  bool caughtMotion_ = false;
  bool toTopPending_ = false;
  double zoomScale_ = 1;
  double minimumZoomScale_ = 1;
  double maximumZoomScale_ = 1;
  bool bouncesZoom_ = true;
  double pinchStartScale_ = 1;
  Point dragStartOffset_;
  Point dragStartPage_;
  std::shared_ptr<PanGestureRecognizer> pan_;
  std::shared_ptr<PinchGestureRecognizer> pinch_;
  Motion motion_ = Motion::None;
  std::shared_ptr<DisplayLink> link_;
  Point motionFrom_;
  Point motionTo_;
  double motionStart_ = 0;
  double motionRate_ = 0;
};

}  // namespace platform::ui
