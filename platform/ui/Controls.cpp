/*
 * Implements small controls on top of the tracking hooks of the base control. The switch,
 * segmented control and page control act when a touch ends inside them, while the slider follows
 * the touch as it moves. They change their own value first and then send the value-changed event,
 * so an action reads the new value. Setting a value from code sends no event.
 */
#include "platform/ui/Controls.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace platform::ui {

// ---- activity indicator ----

ActivityIndicatorView::ActivityIndicatorView(Style style) : style_(style) {
  double side = style == Style::WhiteLarge ? 37 : 20;
  setFrame(Rect(0, 0, side, side));
  // Stays hidden until it is started or setHidesWhenStopped(false) is called.
  setHidden(true);
  setUserInteractionEnabled(false);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(Style s) {
  style_ = s;
  Rect f = frame();
  double side = s == Style::WhiteLarge ? 37 : 20;
  // Resizes around the old centre. A 20 by 20 frame at 0, 0 that becomes large moves to -8.5, -8.5
  // with sides of 37.
  setFrame(Rect(f.midX() - side / 2, f.midY() - side / 2, side, side));
}

void ActivityIndicatorView::setHidesWhenStopped(bool h) {
  hidesWhenStopped_ = h;
  // While animating, the new setting has no visible effect until stopAnimating reads it.
  if (!animating_) setHidden(h);
}

void ActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
  double side = style_ == Style::WhiteLarge ? 37 : 20;
  return {side, side};
}

// ---- switch ----

Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, Size{51, 31})) {}

void Switch::setOn(bool on, bool) { on_ = on; }

// Toggles on release inside the bounds; sliding off before letting go leaves the value as it was.
void Switch::endTrackingWithTouch(const Touch* touch, const Event* event) {
  if (!touch || !pointInside(touch->locationInView(this), event)) return;
  on_ = !on_;
  sendActionsForControlEvents(control_event::kValueChanged);
}

// ---- slider ----

Slider::Slider(const Rect& frame) : Control(frame) {}

// std::clamp needs its low bound not to exceed the high one, which the inner max guarantees.
void Slider::setValue(double v, bool) { value_ = std::clamp(v, min_, std::max(min_, max_)); }
void Slider::setMinimumValue(double v) {
  min_ = v;
  if (max_ < min_) max_ = min_;
  setValue(value_);
}
void Slider::setMaximumValue(double v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  setValue(value_);
}

double Slider::valueForX(double x) const {
  const double thumb = 31;
  double w = bounds().width() - thumb;
  // Guards the division below: a slider no wider than its thumb, or an empty range, gives the
  // minimum.
  if (w <= 0 || max_ <= min_) return min_;
  double t = std::clamp((x - thumb / 2) / w, 0.0, 1.0);
  return min_ + t * (max_ - min_);
}

// The value jumps to the touched position at once, without having to grab the thumb.
bool Slider::beginTrackingWithTouch(const Touch& touch, const Event*) {
  changed_ = false;
  double v = valueForX(touch.locationInView(this).x);
  if (v != value_) {
    value_ = v;
    changed_ = true;
    if (continuous_) sendActionsForControlEvents(control_event::kValueChanged);
  }
  return true;
}

bool Slider::continueTrackingWithTouch(const Touch& touch, const Event*) {
  double v = valueForX(touch.locationInView(this).x);
  if (v != value_) {
    value_ = v;
    changed_ = true;
    if (continuous_) sendActionsForControlEvents(control_event::kValueChanged);
  }
  return true;
}

void Slider::endTrackingWithTouch(const Touch*, const Event*) {
  // A slider that is not continuous reports once, on release. Dragging away and back to the
  // starting value still counts as a change.
  if (!continuous_ && changed_) sendActionsForControlEvents(control_event::kValueChanged);
  changed_ = false;
}

// ---- segmented control ----

SegmentedControl::SegmentedControl(std::vector<Item> items) {
  for (auto& item : items) {
    Segment s;
    if (auto* t = std::get_if<std::string>(&item)) s.title = *t;
    else s.image = std::get<std::shared_ptr<Image>>(item);
    segments_.push_back(s);
  }
  // Must follow the loop, since the width is the sum of the segments' natural widths.
  setFrame(Rect(0, 0, sizeThatFits({}).width, 29));
}

void SegmentedControl::setSelectedSegmentIndex(long index) {
  // An index out of range is ignored; kNoSegment is accepted and clears the selection.
  if (index < kNoSegment || index >= static_cast<long>(segments_.size())) return;
  selected_ = index;
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, size_t index, bool) {
  // An index past the end appends.
  index = std::min(index, segments_.size());
  Segment s;
  s.title = title;
  segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), s);
  // Keeps the same segment selected after the shift. With 1 selected, inserting at 0 makes it 2,
  // while inserting at 2 leaves it at 1.
  if (selected_ >= static_cast<long>(index)) ++selected_;
}

void SegmentedControl::insertSegmentWithImage(std::shared_ptr<Image> image, size_t index, bool) {
  index = std::min(index, segments_.size());
  Segment s;
  s.image = std::move(image);
  segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), s);
  if (selected_ >= static_cast<long>(index)) ++selected_;
}

void SegmentedControl::removeSegmentAtIndex(size_t index, bool) {
  if (index >= segments_.size()) return;
  segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(index));
  // Removing the selected segment clears the selection; removing an earlier one moves the index
  // down with its segment.
  if (selected_ == static_cast<long>(index)) selected_ = kNoSegment;
  else if (selected_ > static_cast<long>(index)) --selected_;
}

void SegmentedControl::removeAllSegments() {
  segments_.clear();
  selected_ = kNoSegment;
}

// The per-segment setters ignore an index out of range, and the getters answer it with an empty,
// null, false or zero value.
void SegmentedControl::setTitle(const std::string& title, size_t i) {
  if (i < segments_.size()) segments_[i].title = title;
}
std::string SegmentedControl::titleForSegmentAtIndex(size_t i) const { return i < segments_.size() ? segments_[i].title : ""; }
void SegmentedControl::setImage(std::shared_ptr<Image> image, size_t i) {
  if (i < segments_.size()) segments_[i].image = std::move(image);
}
std::shared_ptr<Image> SegmentedControl::imageForSegmentAtIndex(size_t i) const {
  return i < segments_.size() ? segments_[i].image : nullptr;
}
void SegmentedControl::setEnabled(bool enabled, size_t i) {
  if (i < segments_.size()) segments_[i].enabled = enabled;
}
bool SegmentedControl::isEnabledForSegmentAtIndex(size_t i) const { return i < segments_.size() && segments_[i].enabled; }
void SegmentedControl::setWidth(double width, size_t i) {
  // Zero means automatic width, so a negative width also returns the segment to automatic.
  if (i < segments_.size()) segments_[i].width = std::max(0.0, width);
}
double SegmentedControl::widthForSegmentAtIndex(size_t i) const { return i < segments_.size() ? segments_[i].width : 0; }

// Fixed widths are taken first and the automatic segments share the rest equally. In bounds 300
// wide, widths of 100, 0 and 0 leave 200 for two, giving rectangles at x 0, 100 and 200. If the
// fixed widths use up the bounds, automatic segments get no width.
Rect SegmentedControl::rectForSegment(size_t segment) const {
  Rect b = bounds();
  double fixed = 0;
  int automatic = 0;
  for (auto& s : segments_) {
    if (s.width > 0) fixed += s.width;
    else ++automatic;
  }
  double share = automatic ? std::max(0.0, b.width() - fixed) / automatic : 0;
  double x = 0;
  for (size_t i = 0; i < segments_.size(); ++i) {
    double w = segments_[i].width > 0 ? segments_[i].width : share;
    if (i == segment) return Rect(x, 0, w, b.height());
    x += w;
  }
  return Rect();
}

long SegmentedControl::segmentAtX(double x) const {
  for (size_t i = 0; i < segments_.size(); ++i) {
    Rect r = rectForSegment(i);
    // The right edge is exclusive, so a touch on a shared border belongs to the segment on the
    // right.
    if (x >= r.minX() && x < r.maxX()) return static_cast<long>(i);
  }
  return kNoSegment;
}

void SegmentedControl::endTrackingWithTouch(const Touch* touch, const Event* event) {
  if (!touch) return;
  Point p = touch->locationInView(this);
  if (!pointInside(p, event)) return;
  long i = segmentAtX(p.x);
  if (i == kNoSegment || !segments_[static_cast<size_t>(i)].enabled) return;
  // Tapping the segment already selected sends nothing, except in a momentary control, which
  // reports each tap.
  if (!momentary_ && i == selected_) return;
  selected_ = momentary_ ? kNoSegment : i;
  if (momentary_) {
    // The momentary control reports the tapped segment, then shows none.
    selected_ = i;
    sendActionsForControlEvents(control_event::kValueChanged);
    selected_ = kNoSegment;
    return;
  }
  sendActionsForControlEvents(control_event::kValueChanged);
}

// A fixed width comes before the image, and the image before the title. The automatic cases add
// 20, so a title 40 wide needs 60.
Size SegmentedControl::sizeThatFits(Size) const {
  double w = 0;
  for (auto& s : segments_) {
    if (s.width > 0) w += s.width;
    else if (s.image) w += s.image->size().width + 20;
    else w += sizeWithFont(s.title, Font::systemFontOfSize(13)).width + 20;
  }
  return {w, 29};
}

// ---- page control ----

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(long n) {
  pages_ = std::max(0L, n);
  // Moves to the last page when the current one is gone: from page 4 of 5, cutting to 3 pages
  // gives page 2. With no pages it is 0.
  if (current_ >= pages_) current_ = std::max(0L, pages_ - 1);
  displayed_ = current_;
  updateVisibility();
}

void PageControl::setCurrentPage(long p) {
  current_ = std::clamp(p, 0L, std::max(0L, pages_ - 1));
  displayed_ = current_;
}

void PageControl::setHidesForSinglePage(bool h) {
  hidesForSinglePage_ = h;
  updateVisibility();
}

void PageControl::updateVisibility() {
  // With the option off, visibility is left untouched, so turning it off does not show a control
  // that was hidden.
  if (hidesForSinglePage_) setHidden(pages_ <= 1);
}

// Each page takes 16, less 9 for the gap not needed after the last one: 3 pages give 39.
Size PageControl::sizeForNumberOfPages(long pages) const {
  if (pages <= 0) return {0, 37};
  return {static_cast<double>(pages) * 16 - 9, 37};
}

Size PageControl::sizeThatFits(Size) const { return sizeForNumberOfPages(pages_); }

void PageControl::endTrackingWithTouch(const Touch* touch, const Event* event) {
  if (!touch || pages_ <= 1) return;
  Point p = touch->locationInView(this);
  if (!pointInside(p, event)) return;
  // A tap left of the middle goes back one page and any other goes forward, whichever dot was hit.
  // At either end nothing changes and no event is sent.
  long next = p.x < bounds().midX() ? current_ - 1 : current_ + 1;
  if (next < 0 || next >= pages_) return;
  current_ = next;
  // When deferring, the displayed page stays behind the current one; setCurrentPage and
  // setNumberOfPages bring them together again.
  if (!defers_) displayed_ = current_;
  sendActionsForControlEvents(control_event::kValueChanged);
}

}  // namespace platform::ui
