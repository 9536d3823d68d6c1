#include "signature/handwrite/mass-sign/CustomView.h"
#include "signature/handwrite/public/SignBundle.h"

#include <algorithm>
#include <cmath>

namespace ui = platform::ui;

std::shared_ptr<CustomView> CustomView::create(const ui::Rect& frame) {
  auto strip = std::make_shared<CustomView>(frame);
  strip->addSubview(strip->cursor_);
  return strip;
}

CustomView::CustomView(const ui::Rect& frame) : ScrollView(frame) {
  img_.reserve(60);
  cursor_ = ui::ImageView::initWithFrame(ui::Rect(0, 0, 1, 30));
  cursor_->setImage(sign_bundle::image("1.png"));
}

std::size_t CustomView::perRow(ui::Size t) const {
  if (t.width <= 0) return 1;
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(std::floor(frame().width()) / t.width)));
}

ui::Rect CustomView::slot(std::size_t i, ui::Size t) const {
  const std::size_t n = perRow(t);
  return ui::Rect(static_cast<double>(i % n) * t.width, static_cast<double>(i / n) * (t.height + kRowGap), t.width, t.height);
}

void CustomView::placeCursor(std::size_t position, ui::Size t) {
  const ui::Rect s = slot(position, t);
  cursor_->setFrame(ui::Rect(s.x(), s.y(), 1, 30));
  if (cursor_->superview().get() != this) addSubview(cursor_);
}

void CustomView::setOldImgArry(std::shared_ptr<ui::Image> image) {
  oldImg_.insert(oldImg_.begin() + static_cast<std::ptrdiff_t>(std::min(index_, oldImg_.size())), std::move(image));
}

void CustomView::setpicArry(std::shared_ptr<ui::Image> image) {
  img_.insert(img_.begin() + static_cast<std::ptrdiff_t>(std::min(index_, img_.size())), std::move(image));
  ++picCount_;
}

void CustomView::setLocationArry(const ui::Rect& rect) {
  location_.insert(location_.begin() + static_cast<std::ptrdiff_t>(std::min(index_, location_.size())), rect.x());
}

void CustomView::addSubPic(const std::shared_ptr<ui::ImageView>&) {
  if (img_.empty()) return;
  if (static_cast<std::size_t>(picCount_) == index_ + 1) {
    const auto& t = img_[index_];
    const ui::Size s = t ? t->size() : ui::Size{};
    auto view = ui::ImageView::initWithImage(t);
    const ui::Rect r = slot(index_, s);
    view->setFrame(r);
    addSubview(view);
    cursorLineY_ = r.y() + s.height;
    if (cursorLineY_ > frame().height()) setContentOffset({0, cursorLineY_ - s.height});
    const std::size_t n = perRow(s);
    cursor_->setFrame(ui::Rect(static_cast<double>(index_ % n + 1) * s.width, static_cast<double>(index_ / n) * (s.height + kRowGap), 1, 30));
    bringSubviewToFront(cursor_);
    ++index_;
  } else {
    ++index_;
    reset(0);
  }
}

void CustomView::reset(int) {
  for (auto& v : std::vector<std::shared_ptr<ui::View>>(subviews())) v->removeFromSuperview();
  ui::Size last;
  for (std::size_t i = 0; i < img_.size(); ++i) {
    const ui::Size s = img_[i] ? img_[i]->size() : ui::Size{};
    auto view = ui::ImageView::initWithImage(img_[i]);
    view->setFrame(slot(i, s));
    addSubview(view);
    last = s;
  }
  placeCursor(index_, last);
  const std::size_t n = perRow(last);
  cursorLineY_ = static_cast<double>(index_ / n) * (last.height + kRowGap);
  setContentOffset({0, cursorLineY_});
}

void CustomView::deletePic() {
  if (index_ == 0) {
    reset(1);
    return;
  }
  --index_;
  --picCount_;
  img_.erase(img_.begin() + static_cast<std::ptrdiff_t>(index_));
  oldImg_.erase(oldImg_.begin() + static_cast<std::ptrdiff_t>(index_));
  location_.erase(location_.begin() + static_cast<std::ptrdiff_t>(index_));
  reset(1);
}

void CustomView::reset() {
  img_.clear();
  oldImg_.clear();
  location_.clear();
  for (auto& v : std::vector<std::shared_ptr<ui::View>>(subviews())) v->removeFromSuperview();
  index_ = 0;
  cursorLineY_ = 0;
  picCount_ = 0;
}

void CustomView::setCursor(ui::Point p) {
  for (std::size_t i = 0; i < img_.size(); ++i) {
    const ui::Size s = img_[i] ? img_[i]->size() : ui::Size{};
    const std::size_t n = perRow(s);
    const double column = static_cast<double>(i % n), row = static_cast<double>(i / n);
    if (p.x <= (column + 1) * s.width && p.y <= (row + 1) * s.height) {
      placeCursor(i, s);
      index_ = i;
      if (auto d = CVdelegate.lock()) d->sendIndex(static_cast<float>(i));
      return;
    }
  }
  placeCursor(img_.size(), img_.empty() ? ui::Size{} : img_.back()->size());
  index_ = img_.size();
  if (auto d = CVdelegate.lock()) d->sendIndex(static_cast<float>(img_.size()));
}

void CustomView::setoffsetWithPich(double h) { setContentOffset({0, cursorLineY_ - h}); }

void CustomView::releaseData() {
  img_.clear();
  oldImg_.clear();
  location_.clear();
}

void CustomView::RemoveCursor() { cursor_->removeFromSuperview(); }
void CustomView::Hiddencursor() { cursor_->setHidden(true); }

ui::Rect CustomView::getScrollInfo() const {
  double smallest = 1024, widths = 0, tallest = 0;
  for (double v : location_) smallest = std::min(smallest, v);
  for (const auto& t : img_)
    if (t) {
      widths += t->size().width;
      tallest = std::max(tallest, t->size().height);
    }
  return ui::Rect(0, smallest, widths, tallest);
}

void CustomView::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
  if (!touches.empty()) setCursor(touches.front()->locationInView(this));
  ScrollView::touchesBegan(touches, event);
}
