#pragma once
// The SDK's root view, handed to the host to embed in its page: a clear view
// of the host's frame that holds the panel's scroll view. VmrGlobalVar keeps
// it weakly (bgViewOfMain); the host's view hierarchy owns it.
#include <memory>

#include "platform/ui/View.h"

class VmrMainBgView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrMainBgView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrMainBgView(const platform::ui::Rect& frame) : View(frame) {}
};
