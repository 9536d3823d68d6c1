#pragma once
// The bar track of the loading game: three black bars (the game ring's bar
// size, corners getStepCorner x 5/3) spaced D = w + (cx - g - 2.5 w) / 2
// apart (w the bar width, cx the layout's centre line, g the track's gap to
// the screen's left edge), sliding right in step with the ring and wrapping
// around: for every 36 degrees the ring turns, a bar moves by D, and a bar
// past the track's end (its width minus a bar width) jumps back by 3 D.
// Clips to its bounds. Main thread.
#include <memory>

#include "platform/ui/View.h"

class VmrHorizonStickView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrHorizonStickView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrHorizonStickView(const platform::ui::Rect& frame) : View(frame) {}

  const std::shared_ptr<platform::ui::View>& stepView1() const { return stepView1_; }
  const std::shared_ptr<platform::ui::View>& stepView2() const { return stepView2_; }
  const std::shared_ptr<platform::ui::View>& stepView3() const { return stepView3_; }
  // The bars' spacing D.
  static double barSpacing();

  // Moves every bar by speed x D / 36 (speed in degrees per frame of the ring).
  void horizonStickMove(double speed);
  // Home shifted right by a bar width / left by half a bar width.
  void resetStepViewFrameMore();
  void resetStepViewFrameLess();

 private:
  void placeBars(double shift);

  std::shared_ptr<platform::ui::View> stepView1_, stepView2_, stepView3_;
};
