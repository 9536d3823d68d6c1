#pragma once
// What the category and company overlays share: a full-screen view laid over
// everything in the key window, with a blurred picture of the screen as it
// was, a grey dimming layer and a close button; it hands a choice (a list of
// records) or nothing (closed) to its delegate and leaves.
//
// - Entering a view tree flips isDismiss (set while shown), turns touches
//   off, runs the show animation and turns touches on again 0.5 s later;
//   leaving flips it back.
// - A choice or a close runs the hide animation, turns touches off, and
//   after dismissDelay() tells the delegate and removes the overlay.
// - The close button sits at (W ÷ 2 − 12.5, H − 36 × H ÷ 568 − 25) and is
//   25 points square (the module's picture "sharejqsdk_cancel").
// Main thread; delayed steps run on the main run loop.
#include <memory>
#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "share-module/data/JQappModer.h"

class JQFilterOverlay : public platform::ui::View, public platform::ui::GestureRecognizerDelegate {
 public:
  static constexpr double kInteractionDelay = 0.5;

  bool isDismiss() const { return isDismiss_; }
  std::shared_ptr<platform::ui::ImageView> blurredView() const { return blurredView_; }
  std::shared_ptr<platform::ui::Button> removeButton() const { return removeButton_; }

  // Closes without a choice.
  void remove();
  // Tells the delegate and leaves the view tree.
  void dismiss(const std::optional<JQappModerList>& result);
  void usinteractionOpen() { setUserInteractionEnabled(true); }

  void didMoveToSuperview() override;
  void layoutSubviews() override;
  // Touches meant for a button (a bubble, the close button) are the
  // button's, not the background's.
  std::optional<bool> shouldReceiveTouch(platform::ui::GestureRecognizer&, const platform::ui::Touch& touch) override;

 protected:
  JQFilterOverlay() = default;
  // Makes the blurred picture's view and the close button (added by the overlay itself).
  void makePieces();
  // The grey dimming layer over the screen.
  static std::shared_ptr<platform::ui::View> makeDimmingView();
  // A tap on `view` closes the overlay.
  void closeOnTap(const std::shared_ptr<platform::ui::View>& view);
  // Takes the blurred picture of the screen now.
  void takeScreenPicture(double blurAmount);
  // A choice (or nothing): the hide animation, then the delegate after the delay.
  void closeWith(std::optional<JQappModerList> result);

  virtual double dismissDelay() const = 0;
  virtual void showAnimation() = 0;
  virtual void willDismiss() = 0;
  virtual void tellDelegate(const std::optional<JQappModerList>& result) = 0;

  bool isDismiss_ = false;
  std::shared_ptr<platform::ui::ImageView> blurredView_;
  std::shared_ptr<platform::ui::Button> removeButton_;
};
