#pragma once
// Helpers of the steps that drive a plug-in page on the real clock: the run
// loop moved on for a while, and the page's recorded calls once it has made
// enough of them.
#include <cstddef>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Alert.h"
#include "standin/plugin-page/VmrContainerHarness.h"

namespace app {

inline void pumpPage(double seconds) {
  platform::RunLoop::main().runUntil([] { return false; }, seconds);
}

// Taps `button` of the sheet on top and waits until no sheet is on the
// screen (at most 2 s), so the next screens do not show it.
inline bool answerSheet(const std::string& button) {
  const bool answered = platform::ui::AlertRegistry::shared().answer(button);
  platform::RunLoop::main().runUntil([] { return platform::ui::AlertRegistry::shared().visibleAlerts().empty(); }, 2);
  return answered;
}

// The page's recorded calls once there are `count` of them (waiting at most 5 s).
inline platform::Json recordedAfter(standin::VmrContainerHarness& page, std::size_t count) {
  platform::Json calls = page.recorded();
  platform::RunLoop::main().runUntil(
      [&] {
        calls = page.recorded();
        return calls.size() >= count;
      },
      5);
  return calls;
}

}  // namespace app
