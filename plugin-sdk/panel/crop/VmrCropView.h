#pragma once
// The working area of the crop screen: the photo in a zooming scroll view
// under a fixed crop frame (VmrCropRectView) of the wanted aspect ratio,
// with a half-black shade over everything outside the frame.
//
// The frame's longer side is 300 points and it stays centred in the view; a
// wanted size with a side of 0 or less gives a square frame. On the first
// layout with a photo the photo is fitted (aspect fit) into the view's
// bounds; the scroll view takes the fitted rectangle, and its content insets
// let every frame-sized part of the fitted photo be scrolled under the
// frame. The minimum zoom lets the photo shrink until it just covers the
// frame, never below 1 when it does not cover it at zoom 1; the most is 10.
//
// rotateImage turns the photo a quarter turn clockwise by its orientation
// (Up, Right, Down, Left; a mirrored photo keeps its orientation) and sets
// it up again at zoom 1 (resetImage). croppedImage is the part of the
// upright photo under the frame, in the photo's pixels at the chosen zoom,
// cut to whole pixels and to the photo (nullptr when no part of the photo is
// under the frame). Main thread.
#include <memory>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace platform::ui {
class Image;
class ImageView;
}  // namespace platform::ui
class VmrCropRectView;

class VmrCropView : public platform::ui::View,
                    public platform::ui::ScrollViewDelegate {
 public:
  static constexpr double kFrameSide = 300;
  static constexpr double kMaximumZoom = 10;
  static constexpr double kShadeAlpha = 0.5;

  static std::shared_ptr<VmrCropView> initWithFrame(const platform::ui::Rect& frame);

  const std::shared_ptr<platform::ui::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<platform::ui::Image> image);
  platform::ui::Size imageCropSize() const { return imageCropSize_; }
  void setImageCropSize(platform::ui::Size size);

  void layoutSubviews() override;
  void rotateImage();
  void resetImage();
  std::shared_ptr<platform::ui::Image> croppedImage() const;

  std::shared_ptr<platform::ui::View> viewForZoomingInScrollView(platform::ui::ScrollView& scrollView) override;

  const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<platform::ui::View>& zoomingView() const { return zoomingView_; }
  const std::shared_ptr<platform::ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<VmrCropRectView>& cropRectView() const { return cropRectView_; }
  const std::shared_ptr<platform::ui::View>& overlayView() const { return overlayView_; }
  platform::ui::Rect cropRect() const { return cropRect_; }
  platform::ui::Rect insetRect() const { return insetRect_; }
  // The four rectangles the shade shows (left, right, above, below the frame).
  const std::vector<platform::ui::Rect>& shadeRects() const { return shadeRects_; }

  // The largest rectangle of `size`'s proportions inside `area`, centred.
  static platform::ui::Rect aspectFit(platform::ui::Size size, const platform::ui::Rect& area);

  explicit VmrCropView(const platform::ui::Rect& frame);

 private:
  void setUp();
  void layoutCropRectViewWithCropRect(const platform::ui::Rect& rect);
  void overlayClipping();
  void setupImageView();

  std::shared_ptr<platform::ui::Image> image_;
  platform::ui::Size imageCropSize_;
  std::shared_ptr<platform::ui::ScrollView> scrollView_;
  std::shared_ptr<platform::ui::View> zoomingView_;
  std::shared_ptr<platform::ui::ImageView> imageView_;
  std::shared_ptr<VmrCropRectView> cropRectView_;
  std::shared_ptr<platform::ui::View> overlayView_;
  platform::ui::Rect cropRect_;
  platform::ui::Rect insetRect_;
  std::vector<platform::ui::Rect> shadeRects_;
};
