/*
 * Builds the crop screen when its view loads and turns button taps into calls on the delegate. The
 * photo and the wanted size may be set before or after that: they are stored here, handed over
 * when the crop view is created, and passed straight on once it exists. Turning stays between this
 * screen and the crop view, while the other three buttons end in a delegate call. The delegate is
 * held weakly, and without one those taps do nothing.
 */
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/panel/crop/VmrCropViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/neighbours/VmrCropViewControllerDelegate.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/panel/crop/VmrCropView.h"

using platform::ui::Rect;

namespace {

// The bundle picture `name` for the button's normal (and highlighted) state once it has loaded.
void loadImage(const std::shared_ptr<platform::ui::Button>& button, const char* name, bool highlightedToo) {
  // The picture may arrive after the button is gone; the weak pointer keeps a pending load from
  // holding the button alive. A picture that fails to load leaves the button as it is.
  std::weak_ptr<platform::ui::Button> weak = button;
  VmrTools::imageFromBundle(name, [weak, highlightedToo](std::shared_ptr<platform::ui::Image> image) {
    auto strong = weak.lock();
    if (!strong || !image) return;
    strong->setImage(image, platform::ui::control_state::kNormal);
    if (highlightedToo) strong->setImage(image, platform::ui::control_state::kHighlighted);
  });
}

}  // namespace

VmrCropViewController::~VmrCropViewController() { VMR_LOG("释放截图页面。"); }

void VmrCropViewController::setImage(std::shared_ptr<platform::ui::Image> image) {
  image_ = std::move(image);
  if (cropView_) cropView_->setImage(image_);
}

void VmrCropViewController::setImageCropSize(platform::ui::Size size) {
  imageCropSize_ = size;
  if (cropView_) cropView_->setImageCropSize(size);
}

void VmrCropViewController::viewDidLoad() {
  view()->setBackgroundColor(platform::ui::Color::colorWithWhite(0.2));
  view()->setOpaque(true);
  // The crop view has the size of the whole screen, so it goes in first; the buttons and the tool
  // bar added after it lie on top and get their touches.
  createCropView();
  createBackBtn();
  createCloseBtn();
  createToolView();
}

std::shared_ptr<platform::ui::Button> VmrCropViewController::makeButton(const Rect& frame,
                                                                        void (VmrCropViewController::*run)()) {
  auto button = platform::ui::Button::initWithFrame(frame);
  // The screen owns the button and the button owns this handler, so a strong pointer here would be
  // a cycle that keeps all of them alive. Locking it for the call keeps the screen alive until the
  // action returns, even if the delegate lets go of it meanwhile. shared_from_this() needs a
  // screen owned by a shared_ptr, as create() makes it.
  std::weak_ptr<VmrCropViewController> weak = std::static_pointer_cast<VmrCropViewController>(shared_from_this());
  button->addTarget(this, [weak, run](platform::ui::Control&) {
    if (auto screen = weak.lock()) ((*screen).*run)();
  }, platform::ui::control_event::kTouchUpInside);
  return button;
}

void VmrCropViewController::createCropView() {
  cropView_ = VmrCropView::initWithFrame(view()->frame());
  cropView_->setImage(image_);
  cropView_->setImageCropSize(imageCropSize_);
  view()->addSubview(cropView_);
}

void VmrCropViewController::createBackBtn() {
  backButton_ = makeButton(Rect{5, 23, 44, 44}, &VmrCropViewController::backToImagePicker);
  backButton_->setImageEdgeInsets({6, 6, 6, 6});
  loadImage(backButton_, "back", true);
  view()->addSubview(backButton_);
}

void VmrCropViewController::createCloseBtn() {
  // Mirrors the back button, 5 points from the right edge: x is 326 on a view 375 wide.
  closeButton_ = makeButton(Rect{view()->frame().size.width - 44 - 5, 23, 44, 44}, &VmrCropViewController::cancel);
  closeButton_->setImageEdgeInsets({6, 6, 6, 6});
  loadImage(closeButton_, "htmlbackhome", true);
  view()->addSubview(closeButton_);
}

void VmrCropViewController::createToolView() {
  const Rect area = view()->frame();
  toolView_ = platform::ui::View::initWithFrame(Rect{0, area.size.height - kToolbarHeight, area.size.width, kToolbarHeight});
  toolView_->setBackgroundColor(platform::ui::Color::black());
  view()->addSubview(toolView_);

  rotateButton_ = makeButton(Rect{33, 12, 44, 46}, &VmrCropViewController::rotate);
  // The insets leave 24 x 26 points for the picture at the button's left, while the whole 44 x 46
  // stays open to touches.
  rotateButton_->setImageEdgeInsets({10, 0, 10, 20});
  loadImage(rotateButton_, "rotate", false);
  toolView_->addSubview(rotateButton_);

  // Placed from the panel width and not from the tool bar's own: for 375 the button runs from x
  // 298 to 342.
  confirmButton_ = makeButton(Rect{VmrScreenAdaptation::panelWidth() - 33 - 44, 12, 44, 45},
                              &VmrCropViewController::finishCropping);
  confirmButton_->setTitle(std::string("确定"), platform::ui::control_state::kNormal);
  toolView_->addSubview(confirmButton_);
}

void VmrCropViewController::backToImagePicker() {
  if (auto target = delegate()) target->cropViewControllerBackToImagePicker(*this);
}

void VmrCropViewController::cancel() {
  if (auto target = delegate()) target->cropViewControllerDidCancel(*this);
}

void VmrCropViewController::rotate() {
  if (cropView_) cropView_->rotateImage();
}

void VmrCropViewController::finishCropping() {
  VMR_LOG("获取截图");
  // Looked up before the cut, so no bitmap is drawn when nobody would take it; the local pointer
  // also keeps the delegate alive through the call.
  auto target = delegate();
  if (!target) return;
  auto cropped = cropView_ ? cropView_->croppedImage() : nullptr;
  if (cropped)
    target->cropViewController(*this, cropped);
  else
    target->cropViewControllerDidCancel(*this);
}
