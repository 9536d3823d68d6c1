/*
 * Lets the user see a photo with a crop frame centred on it, and hands the cropped part to the
 * delegate. All geometry comes from one chain: workArea leaves room for the toolbar, imageFrame
 * fits the photo into it, and cropFrame fits the crop size into the photo. layout places the views
 * from that chain and croppedImage computes the pixels from it, so what is cut out matches what
 * the frame shows. The three buttons report through the delegate and do not dismiss the screen
 * themselves.
 */
#include "plugin-sdk/web-container/panelstandin/VmrCropViewController.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/neighbours/VmrCropViewControllerDelegate.h"

using platform::ui::Rect;
using platform::ui::Size;

void VmrCropViewController::setImage(std::shared_ptr<platform::ui::Image> image) {
  image_ = std::move(image);
  // The image may be set before the view is loaded; viewDidLoad then picks it up from image_.
  if (imageView_) imageView_->setImage(image_);
}

void VmrCropViewController::setImageCropSize(Size size) {
  cropSize_ = size;
  // Checking first avoids touching views that do not exist yet; viewDidLoad ends with a layout of
  // its own.
  if (isViewLoaded()) layout();
}

void VmrCropViewController::viewDidLoad() {
  auto root = view();
  root->setBackgroundColor(platform::ui::Color::black());
  imageView_ = platform::ui::ImageView::initWithFrame(Rect{});
  // Filling does not distort the photo, because imageFrame already has its proportions.
  imageView_->setContentMode(platform::ui::ContentMode::ScaleToFill);
  imageView_->setImage(image_);
  root->addSubview(imageView_);
  frameView_ = platform::ui::View::initWithFrame(Rect{});
  frameView_->setBackgroundColor(platform::ui::Color::clear());
  frameView_->layer().setBorderWidth(1);
  frameView_->layer().setBorderColor(platform::ui::Color::white());
  // The frame is only a drawing, so touches pass through it.
  frameView_->setUserInteractionEnabled(false);
  root->addSubview(frameView_);

  // Pairs each title with its method, so that one loop can build the buttons from left to right,
  // each a third of the width.
  struct Action {
    const char* title;
    void (VmrCropViewController::*run)();
  } actions[] = {{"重选", &VmrCropViewController::backToImagePicker},
                 {"取消", &VmrCropViewController::cancel},
                 {"完成", &VmrCropViewController::finishCropping}};
  const Rect bounds = root->bounds();
  const double width = bounds.size.width / 3;
  // The buttons live in this controller's view, so their callbacks hold it weakly to avoid a
  // cycle.
  std::weak_ptr<VmrCropViewController> weak = std::static_pointer_cast<VmrCropViewController>(shared_from_this());
  for (int i = 0; i < 3; ++i) {
    auto button = platform::ui::Button::initWithFrame(
        Rect{{width * i, bounds.size.height - kToolbarHeight}, {width, kToolbarHeight}});
    button->setTitle(std::string(actions[i].title), platform::ui::control_state::kNormal);
    button->setTitleColor(platform::ui::Color::white(), platform::ui::control_state::kNormal);
    auto run = actions[i].run;
    button->addTarget(this, [weak, run](platform::ui::Control&) {
      if (auto screen = weak.lock()) ((*screen).*run)();
    }, platform::ui::control_event::kTouchUpInside);
    root->addSubview(button);
  }
  layout();
}

void VmrCropViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The view's bounds may have changed since viewDidLoad, so the frames are computed again.
  layout();
}

Rect VmrCropViewController::workArea() const {
  // Asks only for a view that is already loaded, so computing geometry never triggers loading.
  // Without one the area is empty, and the height is kept from going below zero.
  auto root = viewIfLoaded();
  Rect bounds = root ? root->bounds() : Rect{};
  bounds.size.height = std::max(0.0, bounds.size.height - kToolbarHeight);
  return bounds;
}

Rect VmrCropViewController::imageFrame() const {
  const Rect area = workArea();
  // A missing or sizeless image takes the whole area, which also avoids dividing by zero below.
  if (!image_ || image_->size().width <= 0 || image_->size().height <= 0) return area;
  const Size size = image_->size();
  // The smaller ratio keeps the whole photo visible: 600 x 800 in an area of 300 x 600 gives
  // min(0.5, 0.75) = 0.5, so 300 x 400, centred at y = 100.
  const double scale = std::min(area.size.width / size.width, area.size.height / size.height);
  const Size fitted{size.width * scale, size.height * scale};
  return Rect{{area.origin.x + (area.size.width - fitted.width) / 2, area.origin.y + (area.size.height - fitted.height) / 2},
              fitted};
}

Rect VmrCropViewController::cropFrame() const {
  const Rect photo = imageFrame();
  // Without a crop size the frame surrounds the whole photo, though croppedImage returns null in
  // that case.
  if (cropSize_.width <= 0 || cropSize_.height <= 0) return photo;
  const double scale =
      std::min({1.0, photo.size.width / cropSize_.width, photo.size.height / cropSize_.height});
  const Size size{cropSize_.width * scale, cropSize_.height * scale};
  return Rect{{photo.origin.x + (photo.size.width - size.width) / 2, photo.origin.y + (photo.size.height - size.height) / 2},
              size};
}

void VmrCropViewController::layout() {
  if (!imageView_) return;
  imageView_->setFrame(imageFrame());
  frameView_->setFrame(cropFrame());
}

// Returns null when there is no bitmap, no crop size or no visible photo area, or when a step on
// the bitmap fails.
std::shared_ptr<platform::ui::Image> VmrCropViewController::croppedImage() const {
  auto bitmap = image_ ? platform::ui::render::bitmapFor(*image_) : nullptr;
  // The pixels are turned upright first, so that their axes agree with the frames on the screen.
  auto upright = bitmap ? bitmap->upright() : nullptr;
  if (!upright || cropSize_.width <= 0 || cropSize_.height <= 0) return nullptr;
  // The crop frame as a part of the photo, in the upright photo's pixels.
  const Rect photo = imageFrame();
  const Rect frame = cropFrame();
  if (photo.size.width <= 0 || photo.size.height <= 0) return nullptr;
  // For a photo shown at 300 x 400 from y = 100, with 1200 x 1600 pixels, the factor is 4. A 300 x
  // 300 frame at y = 150 then becomes 1200 x 1200 pixels starting at y = (150 - 100) x 4 = 200.
  const double toPixelsX = upright->pixelWidth() / photo.size.width;
  const double toPixelsY = upright->pixelHeight() / photo.size.height;
  const Rect pixels{{(frame.origin.x - photo.origin.x) * toPixelsX, (frame.origin.y - photo.origin.y) * toPixelsY},
                    {frame.size.width * toPixelsX, frame.size.height * toPixelsY}};
  auto part = upright->croppedToPixelRect(pixels);
  // The result has the requested crop size even when the frame on the screen was scaled down to
  // fit the photo.
  auto scaled = part ? part->scaledToSize(cropSize_, 1) : nullptr;
  return scaled ? platform::ui::render::imageFor(*scaled) : nullptr;
}

void VmrCropViewController::backToImagePicker() {
  if (auto target = delegate()) target->cropViewControllerBackToImagePicker(*this);
}

void VmrCropViewController::cancel() {
  if (auto target = delegate()) target->cropViewControllerDidCancel(*this);
}

void VmrCropViewController::finishCropping() {
  auto cropped = croppedImage();
  // When no image can be made, the delegate hears nothing and the screen stays as it is.
  if (!cropped) return;
  if (auto target = delegate()) target->cropViewController(*this, cropped);
}
