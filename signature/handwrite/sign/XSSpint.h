#pragma once
// One point of the stroke smoothing: position, time and pen width. The time
// comes from a 32-bit integer, so whole seconds; it is carried along and not
// used in drawing.
struct XSSpint {
  float x = 0;
  float y = 0;
  double time = 0;
  float width = 0;
};
