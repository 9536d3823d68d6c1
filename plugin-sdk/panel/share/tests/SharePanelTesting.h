#pragma once
// For tests of the share panel and of the share commands that open it: the
// panel shown over the key window, the run loop moved past its slide, and
// a host that performs shares itself and records what it was asked.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/host/VmrShareDelegate.h"
#include "plugin-sdk/panel/share/VmrSharePanelView.h"

namespace share_testing {

// The share panel shown over the key window, if any.
inline std::shared_ptr<VmrSharePanelView> shownPanel() {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window) return nullptr;
  for (const auto& view : window->subviews())
    if (auto panel = std::dynamic_pointer_cast<VmrSharePanelView>(view)) return panel;
  return nullptr;
}

// Past the panel's slide in or out.
inline void settle() { platform::RunLoop::main().advance(VmrSharePanelView::kAnimationDuration + 0.01); }

class HostShare : public VmrShareDelegate {
 public:
  std::optional<bool> useHostShareFunction(const platform::Json& content, int shareItem) override {
    asked.push_back({content, shareItem});
    return answer;
  }
  bool answer = true;
  std::vector<std::pair<platform::Json, int>> asked;
};

}  // namespace share_testing
