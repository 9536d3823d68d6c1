#pragma once
// The portrait and name of a logged-in unified-account user in the
// personal-centre header: a circular portrait (white border) with the name
// beside it, both centred on the view's height. The placeholder "loginHeader"
// of the SDK bundle is drawn at 70.7 % of the circle; the portrait at
// "headurl" (http or https) replaces it when it arrives. A name wider than
// its limit is cut to the longest fitting prefix and gets "...". A tap runs
// the click block. Main thread.
#include <functional>
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

namespace platform::ui {
class Image;
class ImageView;
class Label;
class TapGestureRecognizer;
}  // namespace platform::ui

class VmrMsgCenterUserInfoView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrMsgCenterUserInfoView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrMsgCenterUserInfoView(const platform::ui::Rect& frame);
  ~VmrMsgCenterUserInfoView() override;

  // Shows the notification's user info {"name", "headurl"}.
  void setPersonalData(const platform::Notification& notification);
  // No picture, an empty name.
  void resetUserInfo();
  // `image` centred at 0.707 of a bitmap twice the frame's size.
  static std::shared_ptr<platform::ui::Image> getScaleImage(const std::shared_ptr<platform::ui::Image>& image,
                                                            const platform::ui::Rect& frame);
  void userInfoClicked();

  const std::shared_ptr<platform::ui::ImageView>& headerView() const { return headerView_; }
  const std::shared_ptr<platform::ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<platform::ui::TapGestureRecognizer>& gesture() const { return gesture_; }
  void setClickBlock(std::function<void()> block) { clickBlock_ = std::move(block); }

 private:
  void setName(const std::string& name);

  std::shared_ptr<platform::ui::ImageView> headerView_;
  std::shared_ptr<platform::ui::Label> nameLabel_;
  std::shared_ptr<platform::ui::TapGestureRecognizer> gesture_;
  std::function<void()> clickBlock_;
};
