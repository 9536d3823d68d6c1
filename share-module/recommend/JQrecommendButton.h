#pragma once
// One tile of the list: the app's tile picture, a tick and a frame shown
// while the app is selected, an invisible button over the upper 31 % (the
// QR-code popup) and one over the lower 69 % (selection), and the app's logo
// (hidden except while it flies to the share button).
//
// The tile watches its record's "isSeleted" and stops when it gets another
// record or goes away. Without a record it shows nothing and takes no
// touches. Pictures come through the image cache over the module picture of
// the record's last placeholder of the same type. Main thread.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "share-module/data/JQappModer.h"

class JQrecommendButton : public platform::ui::Button {
 public:
  JQrecommendButton() : Button(platform::ui::ButtonType::Custom) {}
  ~JQrecommendButton() override;
  // Made with its subviews (bottom to top: tile picture, tick, upper and
  // lower buttons, logo, frame).
  static std::shared_ptr<JQrecommendButton> create();

  std::shared_ptr<JQappModer> moder() const { return moder_; }
  void setModer(const std::shared_ptr<JQappModer>& record);
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::ImageView> backImageview() const { return backImageview_; }
  std::shared_ptr<platform::ui::ImageView> selectedView() const { return selectedView_; }
  std::shared_ptr<platform::ui::ImageView> selecteFrameView() const { return selecteFrameView_; }
  std::shared_ptr<platform::ui::Button> TopclearButton() const { return topButton_; }
  std::shared_ptr<platform::ui::Button> BoderclearButton() const { return bottomButton_; }
  std::shared_ptr<platform::ui::Button> logoButton() const { return logoButton_; }

 private:
  void stopObserving();
  void showSelection();

  std::shared_ptr<JQappModer> moder_;
  std::shared_ptr<platform::ui::ImageView> backImageview_;
  std::shared_ptr<platform::ui::ImageView> selectedView_;
  std::shared_ptr<platform::ui::ImageView> selecteFrameView_;
  std::shared_ptr<platform::ui::Button> topButton_;
  std::shared_ptr<platform::ui::Button> bottomButton_;
  std::shared_ptr<platform::ui::Button> logoButton_;
};
