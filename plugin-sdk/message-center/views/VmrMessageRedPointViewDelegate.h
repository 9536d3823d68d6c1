#pragma once
// What the unread badge tells its owner (the panel's main scroll view): it
// was tapped. Optional; the default does nothing.
class VmrMessageRedPointViewDelegate {
 public:
  virtual ~VmrMessageRedPointViewDelegate() = default;
  virtual void redPointClick() {}
};
