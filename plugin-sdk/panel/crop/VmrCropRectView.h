#pragma once
// The white crop frame of the crop screen: a clear view with a border of
// one point. It answers no hit test, so a drag that starts on the frame
// reaches the photo's scroll view beneath and pans it. Main thread.
#include <memory>

#include "platform/ui/View.h"

class VmrCropRectView : public platform::ui::View {
 public:
  static constexpr double kBorderWidth = 1;
  static std::shared_ptr<VmrCropRectView> initWithFrame(const platform::ui::Rect& frame);
  std::shared_ptr<platform::ui::View> hitTest(platform::ui::Point point, const platform::ui::Event* event) override;

  explicit VmrCropRectView(const platform::ui::Rect& frame);
};
