#pragma once
// The panel's scroll view: a touch that starts on any content view, a tile's
// tap button included, gives way when it becomes a drag, so the tiles scroll
// under the finger. Main thread.
#include <memory>

#include "platform/ui/ScrollView.h"

class VmrScrollView : public platform::ui::ScrollView {
 public:
  static std::shared_ptr<VmrScrollView> initWithFrame(const platform::ui::Rect& frame) {
    return std::make_shared<VmrScrollView>(frame);
  }
  explicit VmrScrollView(const platform::ui::Rect& frame = {}) : ScrollView(frame) {}

  bool touchesShouldCancelInContentView(platform::ui::View* view) override;
};
