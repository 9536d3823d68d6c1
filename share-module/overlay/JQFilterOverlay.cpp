/*
 * Carries out the overlay's entry and exit, while derived classes supply the animations, the delay
 * and the delegate call. An exit starts in closeWith(), which waits and then calls dismiss();
 * removal there brings control back to didMoveToSuperview(), which resets the shown state.
 * Callbacks hold the overlay weakly, so a pending step does nothing once the overlay is gone.
 */
#include "share-module/overlay/JQFilterOverlay.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Screen.h"
#include "share-module/data/JQShareBundle.h"
#include "share-module/overlay/JQScreenEffects.h"

using platform::ui::Rect;

namespace {
constexpr double kDimGrey = 172.0 / 255;
constexpr double kDimAlpha = 0.85;
}  // namespace

// Needs an overlay already owned by a shared pointer: called from a constructor, the weak
// reference would be empty and the close button would do nothing.
void JQFilterOverlay::makePieces() {
  blurredView_ = platform::ui::ImageView::initWithFrame(bounds());
  removeButton_ = platform::ui::Button::buttonWithType(platform::ui::ButtonType::Custom);
  removeButton_->setImage(JQShareBundle::imagesNamedFromCustomBundle("sharejqsdk_cancel"),
                          platform::ui::control_state::kNormal);
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  removeButton_->addTarget(
      this,
      [weak](platform::ui::Control&) {
        if (auto self = std::static_pointer_cast<JQFilterOverlay>(weak.lock())) self->remove();
      },
      platform::ui::control_event::kTouchUpInside);
}

std::shared_ptr<platform::ui::View> JQFilterOverlay::makeDimmingView() {
  Rect screen = platform::ui::Screen::mainScreen().bounds();
  auto dim = platform::ui::View::initWithFrame(Rect(0, 0, screen.size.width, screen.size.height));
  dim->setBackgroundColor(platform::ui::Color::colorWithRed(kDimGrey, kDimGrey, kDimGrey, 1));
  dim->setAlpha(kDimAlpha);
  return dim;
}

void JQFilterOverlay::closeOnTap(const std::shared_ptr<platform::ui::View>& view) {
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  auto tap = platform::ui::TapGestureRecognizer::initWithTarget(this, [weak](platform::ui::GestureRecognizer&) {
    if (auto self = std::static_pointer_cast<JQFilterOverlay>(weak.lock())) self->remove();
  });
  std::weak_ptr<platform::ui::GestureRecognizerDelegate> delegate = std::static_pointer_cast<JQFilterOverlay>(shared_from_this());
  tap->setDelegate(delegate);
  view->addGestureRecognizer(tap);
}

void JQFilterOverlay::takeScreenPicture(double blurAmount) {
  // Call it after makePieces() and before the overlay enters the window, or the overlay would be
  // part of its own picture.
  blurredView_->setImage(JQScreenEffects::blurredScreen(0.015, blurAmount));
}

std::optional<bool> JQFilterOverlay::shouldReceiveTouch(platform::ui::GestureRecognizer&, const platform::ui::Touch& touch) {
  return !std::dynamic_pointer_cast<platform::ui::Control>(touch.view());
}

void JQFilterOverlay::remove() { closeWith(std::nullopt); }

void JQFilterOverlay::closeWith(std::optional<JQappModerList> result) {
  // The hide animation starts now and dismissDelay() should cover it, since the view is removed
  // when the delay ends.
  willDismiss();
  setUserInteractionEnabled(false);
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  platform::dispatchAfterOnMain(dismissDelay(), [weak, result] {
    if (auto self = std::static_pointer_cast<JQFilterOverlay>(weak.lock())) self->dismiss(result);
  });
}

void JQFilterOverlay::dismiss(const std::optional<JQappModerList>& result) {
  // The delegate hears first, while the overlay is still in the view tree and isDismiss() is still
  // true.
  tellDelegate(result);
  removeFromSuperview();
}

void JQFilterOverlay::didMoveToSuperview() {
  // Runs for entering and leaving alike and tells them apart by flipping, so the two must
  // alternate; a direct move between two parents would count as leaving.
  isDismiss_ = !isDismiss_;
  setUserInteractionEnabled(false);
  if (!isDismiss_) return;
  showAnimation();
  std::weak_ptr<platform::ui::Responder> weak = weak_from_this();
  platform::dispatchAfterOnMain(kInteractionDelay, [weak] {
    if (auto self = std::static_pointer_cast<JQFilterOverlay>(weak.lock())) self->usinteractionOpen();
  });
}

void JQFilterOverlay::layoutSubviews() {
  View::layoutSubviews();
  Rect screen = platform::ui::Screen::mainScreen().bounds();
  const double w = screen.size.width, h = screen.size.height;
  if (blurredView_) blurredView_->setFrame(bounds());
  // The bottom gap scales with the screen's height: on 320 × 568 the button is at (147.5, 507).
  if (removeButton_) removeButton_->setFrame(Rect(w / 2 - 12.5, h - 36 * h / 568 - 25, 25, 25));
}
