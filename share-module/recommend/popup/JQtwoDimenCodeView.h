#pragma once
// The QR-code popup of an app: a card with its logo, name, description and
// the QR code of its download link, springing up from below the bottom edge
// over a blurred, dimmed picture of the screen. A tap on the dimmed
// background or the close image sends the card back down and removes the
// popup 0.3 s later. One shared instance for the process.
//
// Card (cw = 247 × W ÷ 320): (40, H, cw, 303.5 × H ÷ 568) until shown, then
// it rises to 100 points from the top and settles at 120 (0.2 s, 0.1 s); the
// code is (75, 150, cw − 150, cw − 150) on it. Touches are off while it
// comes and while it goes.
//
// sharedManager() takes the screen's picture (JPEG 0.11, blur 0.99) before
// the popup is added, so the picture never holds the popup itself, and puts
// the card back below the edge: every showing starts there. Pictures come
// through the image cache; meanwhile the module's picture named by the app's
// placeholder of the same type shows. Main thread.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "share-module/data/JQappModer.h"

class JQtwoDimenCodeView : public platform::ui::View {
 public:
  static constexpr double kCloseDelay = 0.3;

  static std::shared_ptr<JQtwoDimenCodeView> sharedManager();

  std::shared_ptr<JQappModer> moder() const { return moder_; }
  void setModer(const std::shared_ptr<JQappModer>& record);
  // Closing: by the dimmed background (tap) or the close image (willDissmiss).
  void tap() { close(); }
  void willDissmiss() { close(); }
  void dismiss() { removeFromSuperview(); }

  void didMoveToWindow() override;
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::ImageView> blurredView() const { return blurredView_; }
  std::shared_ptr<platform::ui::View> rootView() const { return rootView_; }
  std::shared_ptr<platform::ui::View> backView() const { return backView_; }
  std::shared_ptr<platform::ui::ImageView> logo() const { return logo_; }
  std::shared_ptr<platform::ui::Label> title() const { return title_; }
  std::shared_ptr<platform::ui::Label> recomend() const { return recomend_; }
  std::shared_ptr<platform::ui::ImageView> qrcode() const { return qrcode_; }
  std::shared_ptr<platform::ui::ImageView> cancelButton() const { return cancelButton_; }

  JQtwoDimenCodeView() = default;

 private:
  void build();
  void close();

  std::shared_ptr<JQappModer> moder_;
  std::shared_ptr<platform::ui::ImageView> blurredView_;
  std::shared_ptr<platform::ui::View> rootView_;
  std::shared_ptr<platform::ui::View> backView_;
  std::shared_ptr<platform::ui::ImageView> logo_;
  std::shared_ptr<platform::ui::Label> title_;
  std::shared_ptr<platform::ui::Label> recomend_;
  std::shared_ptr<platform::ui::ImageView> qrcode_;
  std::shared_ptr<platform::ui::ImageView> cancelButton_;
};
