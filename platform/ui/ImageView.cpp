/*
 * Chooses which image a view shows and hands it to the layer. Image setters, highlighting and the
 * animation timer change state and then call updateContents, which asks displayedImage for the
 * current choice. The repeating timer's callback holds the view weakly, so a running animation
 * does not keep it alive.
 */
#include "platform/ui/ImageView.h"

namespace platform::ui {
namespace {
Layer::ContentsGravity gravityFor(ContentMode m) {
  switch (m) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: return Layer::ContentsGravity::Resize;
    case ContentMode::ScaleAspectFit: return Layer::ContentsGravity::ResizeAspect;
    case ContentMode::ScaleAspectFill: return Layer::ContentsGravity::ResizeAspectFill;
    case ContentMode::Center: return Layer::ContentsGravity::Center;
    case ContentMode::Top: return Layer::ContentsGravity::Top;
    case ContentMode::Bottom: return Layer::ContentsGravity::Bottom;
    case ContentMode::Left: return Layer::ContentsGravity::Left;
    case ContentMode::Right: return Layer::ContentsGravity::Right;
    case ContentMode::TopLeft: return Layer::ContentsGravity::TopLeft;
    case ContentMode::TopRight: return Layer::ContentsGravity::TopRight;
    case ContentMode::BottomLeft: return Layer::ContentsGravity::BottomLeft;
    case ContentMode::BottomRight: return Layer::ContentsGravity::BottomRight;
  }
  return Layer::ContentsGravity::Resize;
}
}  // namespace

ImageView::ImageView(const Rect& frame) : View(frame) {
  setUserInteractionEnabled(false);
  setOpaque(false);
}

ImageView::~ImageView() {
  if (timer_) timer_->invalidate();
}

std::shared_ptr<ImageView> ImageView::initWithImage(std::shared_ptr<Image> image) {
  Size s = image ? image->size() : Size{};
  auto v = std::make_shared<ImageView>(Rect(0, 0, s.width, s.height));
  v->setImage(std::move(image));
  return v;
}

void ImageView::setImage(std::shared_ptr<Image> image) {
  image_ = std::move(image);
  updateContents();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image) {
  highlightedImage_ = std::move(image);
  updateContents();
}

void ImageView::setHighlighted(bool h) {
  highlighted_ = h;
  updateContents();
}

void ImageView::setContentMode(ContentMode m) {
  View::setContentMode(m);
  layer().setContentsGravity(gravityFor(m));
}

// Without a positive duration set, images play at 30 a second: 15 images take 0.5 seconds.
double ImageView::animationDuration() const {
  if (animationDuration_ > 0) return animationDuration_;
  return static_cast<double>(animationImages_.size()) / 30.0;
}

// A running animation wins over the highlighted image, which wins over the plain one. An image
// from animatedImageWithImages has no pixels itself, so its first frame stands in for it. The
// frame index keeps growing during a run and the remainder wraps it: with 3 images, index 4 shows
// the image at index 1.
std::shared_ptr<Image> ImageView::displayedImage() const {
  if (animating_ && !animationImages_.empty()) return animationImages_[frameIndex_ % animationImages_.size()];
  if (highlighted_ && highlightedImage_) return highlightedImage_;
  if (image_ && !image_->images().empty()) return image_->images().front();
  return image_;
}

void ImageView::updateContents() {
  layer().setContentsGravity(gravityFor(contentMode()));
  layer().setContents(displayedImage());
}

void ImageView::startAnimating() {
  if (animationImages_.empty() || animating_) return;
  animating_ = true;
  frameIndex_ = 0;
  // The first image is put up before the timer fires, so it already counts as shown.
  framesShown_ = 1;
  updateContents();
  double perFrame = animationDuration() / static_cast<double>(animationImages_.size());
  if (perFrame <= 0) perFrame = 1.0 / 30.0;
  std::weak_ptr<ImageView> weak = weakAs<ImageView>();
  timer_ = Timer::timer(perFrame, true, [weak](Timer& t) {
    auto self = weak.lock();
    if (!self) {
      t.invalidate();
      return;
    }
    long total = static_cast<long>(self->animationImages_.size()) * self->animationRepeatCount_;
    // With 3 images and 2 repeats the total is 6: five ticks bring framesShown_ to 6 and the sixth
    // stops, which gives the last image its full time. A repeat count of 0 runs until
    // stopAnimating is called.
    if (self->animationRepeatCount_ > 0 && self->framesShown_ >= total) {
      self->stopAnimating();
      return;
    }
    ++self->frameIndex_;
    ++self->framesShown_;
    self->updateContents();
  });
  timer_->addToRunLoop(RunLoop::Mode::Common);
}

void ImageView::stopAnimating() {
  if (timer_) {
    timer_->invalidate();
    timer_.reset();
  }
  // Cleared before updateContents, so that displayedImage falls back to the highlighted or plain
  // image instead of the last frame.
  animating_ = false;
  updateContents();
}

Size ImageView::sizeThatFits(Size) const {
  auto img = displayedImage();
  return img ? img->size() : Size{};
}

}  // namespace platform::ui
