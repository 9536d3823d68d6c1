#pragma once
// What the breathe bar tells the panel: a tap on the bar with the link of the
// text on show ("" when it has none) and 0 for the first entry, 1 for any
// other. The panel's main scroll view implements it; the bar holds it weakly.
#include <string>

class VmrBreathViewDelegate {
 public:
  virtual ~VmrBreathViewDelegate() = default;
  virtual void clickAnimationDown(const std::string& url, int withMessageType) { (void)url, (void)withMessageType; }
};
