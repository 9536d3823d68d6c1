/*
 * Keeps the state of five small widgets and declares how touches and layout reach it. Four of them
 * derive from Control and override its tracking hooks, which is where a touch turns into a new
 * value; the activity indicator derives from View and takes no part in tracking. Most inline
 * setters here just store into a private field that the matching getter reads back. Colours are
 * optionals, so an empty one means that no colour was set. Layout asks each widget except the page
 * control's indicator count through sizeThatFits, and the static factories return the widget
 * already owned by a shared_ptr.
 */
#pragma once
// Small controls: activity indicator, switch, slider, segmented control and
// page control.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace platform::ui {

class ActivityIndicatorView : public View {
 public:
  // Fixed at construction by the argument, White by default, and changeable later through
  // setActivityIndicatorViewStyle.
  enum class Style { WhiteLarge, White, Gray };
  explicit ActivityIndicatorView(Style style = Style::White);
  static std::shared_ptr<ActivityIndicatorView> initWithActivityIndicatorStyle(Style s) {
    return std::make_shared<ActivityIndicatorView>(s);
  }
  Style activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(Style s);
  std::optional<Color> color() const { return color_; }
  // Passing nullopt clears a colour set earlier, so color() is empty again.
  void setColor(std::optional<Color> c) { color_ = c; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool h);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  Size sizeThatFits(Size size) const override;

 private:
  Style style_;
  std::optional<Color> color_;
  // True from the start, so a caller that wants the indicator to stay visible while stopped has to
  // turn this off explicitly.
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
};

class Switch : public Control {
 public:
  explicit Switch(const Rect& frame = {});
  static std::shared_ptr<Switch> initWithFrame(const Rect& frame) { return std::make_shared<Switch>(frame); }
  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  std::optional<Color> onTintColor() const { return onTint_; }
  void setOnTintColor(std::optional<Color> c) { onTint_ = c; }
  std::optional<Color> thumbTintColor() const { return thumbTint_; }
  void setThumbTintColor(std::optional<Color> c) { thumbTint_ = c; }
  // The size is fixed: the offered size is ignored, so {200, 100} and {0, 0} both give {51, 31}.
  Size sizeThatFits(Size size) const override { (void)size; return {51, 31}; }
  // A tap toggles the switch and sends value-changed.
  void endTrackingWithTouch(const Touch* touch, const Event* event) override;

 private:
  // A new switch is off until setOn or a tap changes it.
  bool on_ = false;
  std::optional<Color> onTint_;
  std::optional<Color> thumbTint_;
};

class Slider : public Control {
 public:
  explicit Slider(const Rect& frame = {});
  static std::shared_ptr<Slider> initWithFrame(const Rect& frame) { return std::make_shared<Slider>(frame); }
  double value() const { return value_; }
  void setValue(double v, bool animated = false);
  double minimumValue() const { return min_; }
  void setMinimumValue(double v);
  double maximumValue() const { return max_; }
  void setMaximumValue(double v);
  // Continuous: value-changed while the thumb moves; otherwise at the end.
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool c) { continuous_ = c; }
  std::optional<Color> minimumTrackTintColor() const { return minTint_; }
  void setMinimumTrackTintColor(std::optional<Color> c) { minTint_ = c; }
  std::optional<Color> maximumTrackTintColor() const { return maxTint_; }
  void setMaximumTrackTintColor(std::optional<Color> c) { maxTint_ = c; }
  // One image serves all control states. The state argument is ignored, so the last call wins and
  // currentThumbImage returns that image whatever state the slider is in.
  void setThumbImage(std::shared_ptr<Image> image, unsigned state) {
    (void)state;
    thumbImage_ = std::move(image);
  }
  // Null until setThumbImage has been given an image.
  std::shared_ptr<Image> currentThumbImage() const { return thumbImage_; }
  // The value at a point of the track (x in this control's coordinates).
  double valueForX(double x) const;

  bool beginTrackingWithTouch(const Touch& touch, const Event* event) override;
  bool continueTrackingWithTouch(const Touch& touch, const Event* event) override;
  // The touch is a pointer here, while begin and continue take a reference, so the type allows a
  // call without a touch and an implementation has to consider null.
  void endTrackingWithTouch(const Touch* touch, const Event* event) override;
  // A positive offered width is taken as it is; otherwise the slider keeps its present bounds
  // width. The height is 31 in both cases: {0, 100} offered to a slider 200 wide gives {200, 31}.
  Size sizeThatFits(Size size) const override { return {size.width > 0 ? size.width : bounds().width(), 31}; }

 private:
  // The defaults describe a slider resting at the lower end of the range 0 to 1.
  double value_ = 0;
  double min_ = 0;
  double max_ = 1;
  bool continuous_ = true;
  bool changed_ = false;
  std::optional<Color> minTint_;
  std::optional<Color> maxTint_;
  std::shared_ptr<Image> thumbImage_;
};

class SegmentedControl : public Control {
 public:
  // Indexes of the selection are signed so that this value can mean "nothing selected".
  // numberOfSegments() is unsigned, so rule out -1 before comparing the two, or it converts to a
  // huge number.
  static constexpr long kNoSegment = -1;
  using Item = std::variant<std::string, std::shared_ptr<Image>>;
  explicit SegmentedControl(std::vector<Item> items = {});
  // The items are taken by value and moved on, so a caller passing a temporary pays for no copy of
  // the titles.
  static std::shared_ptr<SegmentedControl> initWithItems(std::vector<Item> items) {
    return std::make_shared<SegmentedControl>(std::move(items));
  }
  size_t numberOfSegments() const { return segments_.size(); }
  long selectedSegmentIndex() const { return selected_; }
  // By the program: no value-changed.
  void setSelectedSegmentIndex(long index);
  bool isMomentary() const { return momentary_; }
  void setMomentary(bool m) { momentary_ = m; }
  void insertSegmentWithTitle(const std::string& title, size_t index, bool animated = false);
  void insertSegmentWithImage(std::shared_ptr<Image> image, size_t index, bool animated = false);
  void removeSegmentAtIndex(size_t index, bool animated = false);
  void removeAllSegments();
  void setTitle(const std::string& title, size_t segment);
  std::string titleForSegmentAtIndex(size_t segment) const;
  void setImage(std::shared_ptr<Image> image, size_t segment);
  std::shared_ptr<Image> imageForSegmentAtIndex(size_t segment) const;
  using Control::setEnabled;  // the whole control
  // Declaring this overload alone would hide the one-argument Control::setEnabled under C++ name
  // lookup; the using-declaration above keeps both callable on a SegmentedControl.
  void setEnabled(bool enabled, size_t segment);
  bool isEnabledForSegmentAtIndex(size_t segment) const;
  void setWidth(double width, size_t segment);
  double widthForSegmentAtIndex(size_t segment) const;
  // The segment under an x of this control (widths of 0 share the rest).
  long segmentAtX(double x) const;
  Rect rectForSegment(size_t segment) const;

  void endTrackingWithTouch(const Touch* touch, const Event* event) override;
  Size sizeThatFits(Size size) const override;

 private:
  // Title and image are separate fields, while an Item passed to the constructor holds just one of
  // the two. A new segment is enabled and has width 0, which means it shares the leftover width.
  struct Segment {
    std::string title;
    std::shared_ptr<Image> image;
    bool enabled = true;
    double width = 0;
  };
  std::vector<Segment> segments_;
  // A new control starts without a selection, even when it is built with items.
  long selected_ = kNoSegment;
  bool momentary_ = false;
};

class PageControl : public Control {
 public:
  explicit PageControl(const Rect& frame = {});
  static std::shared_ptr<PageControl> initWithFrame(const Rect& frame) { return std::make_shared<PageControl>(frame); }
  long numberOfPages() const { return pages_; }
  void setNumberOfPages(long n);
  long currentPage() const { return current_; }
  void setCurrentPage(long p);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool h);
  bool defersCurrentPageDisplay() const { return defers_; }
  // Only the flag changes here; displayed_ keeps whatever page it held.
  void setDefersCurrentPageDisplay(bool d) { defers_ = d; }
  // Ends a deferral: it copies the current page to the displayed one, so displayedPage() then
  // agrees with currentPage() in both modes.
  void updateCurrentPageDisplay() { displayed_ = current_; }
  // With current_ at 2 and displayed_ at 0 this returns 0 while display is deferred, and 2
  // otherwise. Drawing code should ask this and not currentPage().
  long displayedPage() const { return defers_ ? displayed_ : current_; }
  std::optional<Color> pageIndicatorTintColor() const { return tint_; }
  void setPageIndicatorTintColor(std::optional<Color> c) { tint_ = c; }
  std::optional<Color> currentPageIndicatorTintColor() const { return currentTint_; }
  void setCurrentPageIndicatorTintColor(std::optional<Color> c) { currentTint_ = c; }
  Size sizeForNumberOfPages(long pages) const;
  // A tap on the left or right half steps one page and sends value-changed.
  void endTrackingWithTouch(const Touch* touch, const Event* event) override;
  Size sizeThatFits(Size size) const override;

 private:
  void updateVisibility();
  long pages_ = 0;
  long current_ = 0;
  long displayed_ = 0;
  bool hidesForSinglePage_ = false;
  bool defers_ = false;
  std::optional<Color> tint_;
  std::optional<Color> currentTint_;
};

}  // namespace platform::ui
