/*
 * Stacks the photo's scroll view, the shade and the crop frame. The setters only store a value and
 * ask for a layout; layoutSubviews then sizes the frame, cuts the hole in the shade and, while no
 * image view exists, builds the views that hold the photo. A turn or reset drops those views and
 * builds them again. croppedImage goes the other way, from the frame through the zooming view to
 * the photo's pixels, so a layout must have run first.
 */
#include "plugin-sdk/panel/crop/VmrCropView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/panel/crop/VmrCropRectView.h"
#include "plugin-sdk/panel/crop/VmrImageCropTools.h"

using platform::ui::Image;
using platform::ui::Rect;
using platform::ui::Size;

namespace {

// The orientation a quarter turn clockwise further; mirrored ones stay.
Image::Orientation nextOrientation(Image::Orientation orientation) {
  switch (orientation) {
    case Image::Orientation::Up: return Image::Orientation::Right;
    case Image::Orientation::Right: return Image::Orientation::Down;
    case Image::Orientation::Down: return Image::Orientation::Left;
    case Image::Orientation::Left: return Image::Orientation::Up;
    default: return orientation;
  }
}

}  // namespace

VmrCropView::VmrCropView(const Rect& frame) : View(frame) {}

std::shared_ptr<VmrCropView> VmrCropView::initWithFrame(const Rect& frame) {
  auto view = std::make_shared<VmrCropView>(frame);
  // setUp hands shared_from_this() to the scroll view, which works only once a shared_ptr owns the
  // view, so it can't run in the constructor.
  view->setUp();
  return view;
}

void VmrCropView::setUp() {
  namespace resize = platform::ui::autoresizing;
  setAutoresizingMask(resize::kFlexibleWidth | resize::kFlexibleHeight);
  setBackgroundColor(platform::ui::Color::clear());

  scrollView_ = platform::ui::ScrollView::initWithFrame(bounds());
  scrollView_->setDelegate(std::static_pointer_cast<VmrCropView>(shared_from_this()));
  scrollView_->setAutoresizingMask(resize::kFlexibleLeftMargin | resize::kFlexibleRightMargin |
                                   resize::kFlexibleTopMargin | resize::kFlexibleBottomMargin);
  scrollView_->setBackgroundColor(platform::ui::Color::clear());
  scrollView_->setMaximumZoomScale(kMaximumZoom);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setBounces(true);
  scrollView_->setBouncesZoom(false);
  // The scroll view is only as large as the fitted photo; without clipping, the part of a zoomed
  // photo that reaches past it stays visible under the shade.
  scrollView_->setClipsToBounds(false);
  addSubview(scrollView_);

  overlayView_ = platform::ui::View::initWithFrame(bounds());
  overlayView_->setBackgroundColor(platform::ui::Color::black());
  overlayView_->setAlpha(kShadeAlpha);
  // The shade lies above the scroll view and would otherwise take the drags and pinches meant for
  // it.
  overlayView_->setUserInteractionEnabled(false);
  overlayView_->setAutoresizingMask(resize::kFlexibleWidth | resize::kFlexibleHeight);
  addSubview(overlayView_);

  cropRectView_ = VmrCropRectView::initWithFrame(Rect{});
  addSubview(cropRectView_);
}

void VmrCropView::setImage(std::shared_ptr<Image> image) {
  // Image views that already exist go on showing the earlier photo until resetImage builds them
  // anew.
  image_ = std::move(image);
  setNeedsLayout();
}

void VmrCropView::setImageCropSize(Size size) {
  imageCropSize_ = size;
  setNeedsLayout();
}

Rect VmrCropView::aspectFit(Size size, const Rect& area) {
  if (size.width <= 0 || size.height <= 0) return Rect{area.center(), {0, 0}};
  // The smaller scale makes both sides fit: 600 x 400 in 375 x 667 gives min(0.625, 1.6675), so
  // 375 x 250 at y 208.5.
  const double scale = std::min(area.size.width / size.width, area.size.height / size.height);
  const Size fitted{size.width * scale, size.height * scale};
  return Rect{area.origin.x + (area.size.width - fitted.width) / 2,
              area.origin.y + (area.size.height - fitted.height) / 2, fitted.width, fitted.height};
}

void VmrCropView::layoutSubviews() {
  View::layoutSubviews();
  if (!image_) return;
  // A side of 0 or less has no proportion: such a request gets a square.
  const bool degenerate = imageCropSize_.width <= 0 || imageCropSize_.height <= 0;
  const double ratio = degenerate ? 1 : imageCropSize_.width / imageCropSize_.height;
  // The longer side gets 300: a wanted 100 x 80 has ratio 1.25 and gives 300 x 240, a wanted 50 x
  // 100 gives 150 x 300.
  const Size size = ratio > 1 ? Size{kFrameSide, kFrameSide / ratio} : Size{kFrameSide * ratio, kFrameSide};
  cropRect_ = Rect{{0, 0}, size};
  // This comes before setupImageView, which reads the frame's size for the minimum zoom and the
  // insets.
  layoutCropRectViewWithCropRect(cropRect_);
  if (!imageView_) {
    // A layout that finds an image view leaves this rectangle alone, and resetImage fits the photo
    // into it again.
    insetRect_ = bounds();
    setupImageView();
  }
}

void VmrCropView::layoutCropRectViewWithCropRect(const Rect& rect) {
  const Rect area = bounds();
  cropRectView_->setFrame(Rect{area.origin.x + (area.size.width - rect.size.width) / 2,
                               area.origin.y + (area.size.height - rect.size.height) / 2, rect.size.width,
                               rect.size.height});
  VMR_LOG("self.cropRectView.frame = " + platform::ui::toString(cropRectView_->frame()));
  overlayClipping();
}

void VmrCropView::overlayClipping() {
  const Rect frame = cropRectView_->frame();
  const Rect all = overlayView_->bounds();
  // A 300 x 300 frame in a 375 x 667 view gives side strips 37.5 wide and upper and lower strips
  // 183.5 high, overlapping in the corners. As the mask they let the shade show only there.
  shadeRects_ = {
      Rect{0, 0, frame.minX(), all.size.height},
      Rect{frame.maxX(), 0, all.size.width - frame.maxX(), all.size.height},
      Rect{0, 0, all.size.width, frame.minY()},
      Rect{0, frame.maxY(), all.size.width, all.size.height - frame.maxY()},
  };
  platform::ui::BezierPath path = platform::ui::BezierPath::bezierPath();
  for (const Rect& part : shadeRects_) path.appendPath(platform::ui::BezierPath::withRect(part));
  auto mask = platform::ui::ShapeLayer::layer();
  mask->setPath(path);
  overlayView_->layer().setMask(mask);
}

void VmrCropView::setupImageView() {
  if (!image_) return;
  const Rect fit = aspectFit(image_->size(), insetRect_);
  VMR_LOG("imageRealFrame = " + platform::ui::toString(fit));
  const Size frame = cropRectView_->frame().size;
  if (fit.size.width > 0 && fit.size.height > 0) {
    // The larger ratio is the zoom at which the photo covers the frame both ways. A fitted 375 x
    // 250 photo with a 300 x 150 frame gives max(0.8, 0.6) = 0.8; a 300 x 300 frame gives 1.2, and
    // the minimum is left as it was.
    const double zoom = std::max(frame.width / fit.size.width, frame.height / fit.size.height);
    if (zoom < 1) scrollView_->setMinimumZoomScale(zoom);
  }
  scrollView_->setFrame(fit);
  scrollView_->setContentSize(fit.size);
  // Frame and fitted photo share a centre, so half the difference is how far an edge must travel
  // to meet the frame: 37.5 sideways for 375 against 300.
  const double vertical = std::max(0.0, (fit.size.height - frame.height) / 2);
  const double horizontal = (fit.size.width - frame.width) / 2;
  scrollView_->setContentInset({vertical, horizontal, vertical, horizontal});

  zoomingView_ = platform::ui::View::initWithFrame(scrollView_->bounds());
  zoomingView_->setBackgroundColor(platform::ui::Color::clear());
  scrollView_->addSubview(zoomingView_);
  imageView_ = platform::ui::ImageView::initWithFrame(zoomingView_->bounds());
  imageView_->setBackgroundColor(platform::ui::Color::clear());
  imageView_->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
  imageView_->setImage(image_);
  zoomingView_->addSubview(imageView_);
}

void VmrCropView::rotateImage() {
  if (image_) {
    // Only the orientation changes, not the stored pixels: 600 x 400 going from Up to Right shows
    // as 400 x 600. A mirrored photo gets no new image but is still set up again.
    const Image::Orientation next = nextOrientation(image_->imageOrientation());
    if (next != image_->imageOrientation())
      image_ = Image::create(Size{static_cast<double>(image_->pixelWidth()), static_cast<double>(image_->pixelHeight())},
                             1.0, next, image_->pixels());
  }
  resetImage();
}

void VmrCropView::resetImage() {
  // setupImageView writes the minimum only when it is below 1, so a smaller one from the photo's
  // former proportions would otherwise stay in force.
  scrollView_->setMinimumZoomScale(1);
  scrollView_->setZoomScale(1);
  scrollView_->setContentOffset({0, 0});
  if (imageView_) imageView_->removeFromSuperview();
  if (zoomingView_) zoomingView_->removeFromSuperview();
  imageView_.reset();
  zoomingView_.reset();
  setupImageView();
  setNeedsLayout();
}

std::shared_ptr<platform::ui::View> VmrCropView::viewForZoomingInScrollView(platform::ui::ScrollView& scrollView) {
  (void)scrollView;
  return zoomingView_;
}

std::shared_ptr<Image> VmrCropView::croppedImage() const {
  if (!image_ || !zoomingView_ || !imageView_) return nullptr;
  const Size photo = image_->size();
  if (photo.width <= 0 || photo.height <= 0) return nullptr;
  // The conversion takes out scroll offset and zoom. For a 600 x 400 photo fitted to 375 x 250, s
  // is 0.625; at zoom 1.2 the 300 point frame covers 250 units here, which is 400 of the photo's.
  const Rect under = convertRectToView(cropRectView_->frame(), zoomingView_.get());
  const double s = aspectFit(photo, imageView_->frame()).size.width / photo.width;
  if (s <= 0) return nullptr;
  const Rect wanted{under.origin.x / s, under.origin.y / s, under.size.width / s, under.size.height / s};
  auto bitmap = VmrImageCropTools::rotatedBitmapWithImage(image_, imageView_->transform());
  if (!bitmap) return nullptr;
  // Only the part on the photo, in whole pixels.
  const Rect part = wanted.intersection(Rect{0, 0, static_cast<double>(bitmap->pixelWidth()),
                                             static_cast<double>(bitmap->pixelHeight())});
  if (part.isNull()) return nullptr;
  const double left = std::round(part.minX()), top = std::round(part.minY());
  const double right = std::round(part.maxX()), bottom = std::round(part.maxY());
  // Each edge is rounded by itself, so an overlap from 0 to 0.4 closes up to nothing and gives no
  // cut.
  if (right <= left || bottom <= top) return nullptr;
  auto cut = bitmap->croppedToPixelRect(Rect{left, top, right - left, bottom - top});
  return cut ? platform::ui::render::imageFor(*cut) : nullptr;
}
