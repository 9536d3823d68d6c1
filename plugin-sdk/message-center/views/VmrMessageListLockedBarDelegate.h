#pragma once
// What the locked-messages bar tells its owner: it was tapped. Optional; the
// default does nothing.
class VmrMessageListLockedBarDelegate {
 public:
  virtual ~VmrMessageListLockedBarDelegate() = default;
  virtual void messageListLockedBarClicked() {}
};
