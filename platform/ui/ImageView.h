#pragma once
// An image view: shows an image by its content mode (through the layer's
// contents and gravity), or a sequence of images on the run loop's clock.
#include <vector>

#include "platform/foundation/Timer.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ImageView : public View {
 public:
  explicit ImageView(const Rect& frame = {});
  ~ImageView() override;
  static std::shared_ptr<ImageView> initWithFrame(const Rect& frame) { return std::make_shared<ImageView>(frame); }
  // Sized to the image.
  static std::shared_ptr<ImageView> initWithImage(std::shared_ptr<Image> image);

  std::shared_ptr<Image> image() const { return image_; }
  void setImage(std::shared_ptr<Image> image);
  std::shared_ptr<Image> highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::shared_ptr<Image> image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h);
  void setContentMode(ContentMode m) override;

  const std::vector<std::shared_ptr<Image>>& animationImages() const { return animationImages_; }
  void setAnimationImages(std::vector<std::shared_ptr<Image>> images) { animationImages_ = std::move(images); }
  // 0: one thirtieth of a second per image.
  double animationDuration() const;
  void setAnimationDuration(double d) { animationDuration_ = d; }
  // 0: repeat for ever.
  int animationRepeatCount() const { return animationRepeatCount_; }
  void setAnimationRepeatCount(int n) { animationRepeatCount_ = n < 0 ? 0 : n; }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  // The image shown now.
  std::shared_ptr<Image> displayedImage() const;
  // Where the image lands in the bounds by the content mode.
  Rect imageFrame() const { return layer().contentsFrame(); }

  Size sizeThatFits(Size size) const override;

 private:
  void updateContents();
  std::shared_ptr<Image> image_;
  std::shared_ptr<Image> highlightedImage_;
  bool highlighted_ = false;
  std::vector<std::shared_ptr<Image>> animationImages_;
  double animationDuration_ = 0;
  int animationRepeatCount_ = 0;
  bool animating_ = false;
  size_t frameIndex_ = 0;
  long framesShown_ = 0;
  std::shared_ptr<Timer> timer_;
};

}  // namespace platform::ui
