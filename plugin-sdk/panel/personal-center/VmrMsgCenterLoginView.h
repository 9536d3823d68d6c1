#pragma once
// The personal-centre login prompt: the "loginHeader" picture of the SDK
// bundle and a white title beside it ("我的" until set; a longer title is cut
// to what fits, without ellipsis), both centred on the view's height. A tap
// runs the click block. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {
class ImageView;
class Label;
class TapGestureRecognizer;
}  // namespace platform::ui

class VmrMsgCenterLoginView : public platform::ui::View {
 public:
  static constexpr const char* kDefaultTitle = "我的";

  static std::shared_ptr<VmrMsgCenterLoginView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrMsgCenterLoginView(const platform::ui::Rect& frame);
  ~VmrMsgCenterLoginView() override;

  // An empty title only logs.
  void setLoginViewTitle(const std::string& title);
  void loginViewClicked();

  const std::shared_ptr<platform::ui::ImageView>& headerView() const { return headerView_; }
  const std::shared_ptr<platform::ui::Label>& tipLabel() const { return tipLabel_; }
  const std::shared_ptr<platform::ui::TapGestureRecognizer>& gesture() const { return gesture_; }
  void setClickBlock(std::function<void()> block) { clickBlock_ = std::move(block); }

 private:
  std::shared_ptr<platform::ui::ImageView> headerView_;
  std::shared_ptr<platform::ui::Label> tipLabel_;
  std::shared_ptr<platform::ui::TapGestureRecognizer> gesture_;
  std::function<void()> clickBlock_;
};
