#pragma once
// What a bar of the loading game's ring tells its delegate (the loading
// view) when it passes the top of the ring: just past it
// (stepDidRotationDoublePI) or just before it (stepWillRotationDoublePI).
// Both are optional: the defaults do nothing.
class VmrStepRotationDoublePI {
 public:
  virtual ~VmrStepRotationDoublePI() = default;
  virtual void stepDidRotationDoublePI() {}
  virtual void stepWillRotationDoublePI() {}
};
