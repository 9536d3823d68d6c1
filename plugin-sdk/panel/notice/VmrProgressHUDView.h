#pragma once
// The panel's failure notice: a grey 220 x 50 box with one centred line of
// white text (system font 14) that shows for 1 s, fades out in 0.5 s and
// then removes itself. The plug-in opener and the app cards show it on the
// key window when there is no network or a download address is wrong.
// Main thread.
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class VmrProgressHUDView : public platform::ui::View {
 public:
  static constexpr double kWidth = 220;
  static constexpr double kHeight = 50;

  static std::shared_ptr<VmrProgressHUDView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrProgressHUDView(const platform::ui::Rect& frame) : View(frame) {}

  const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }

  // A notice with the message, centred on the view's centre point, added to
  // it and faded out; nothing for no view. Answers the notice.
  static std::shared_ptr<VmrProgressHUDView> showFailProgressHUDToView(const std::shared_ptr<platform::ui::View>& view,
                                                                       const std::string& message);
  // After 1 s, 0.5 s to alpha 0; then the notice leaves its superview.
  static void startAnimationWithView(const std::shared_ptr<VmrProgressHUDView>& notice);

 private:
  void initSubView();

  std::shared_ptr<platform::ui::Label> titleLabel_;
};
