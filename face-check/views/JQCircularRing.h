#pragma once
// A small countdown: a spinning ring picture with the seconds left in its
// middle, counted once a second from the maximum down to 1. It only shows;
// it reports nothing. The count stops when it reaches or passes its maximum,
// so it never shows less than 0 (a maximum of 0 shows 0 and no timer
// stays). Main thread.
#include <memory>

#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class JQCircularRing : public platform::ui::View {
 public:
  static std::shared_ptr<JQCircularRing> create();
  JQCircularRing();

  // The maximum, truncated toward zero; resets the count and stops the timer.
  void setMaxTime(float seconds);
  void startAnimation();
  void stopAnimation();
  void timeChange();

  const std::shared_ptr<platform::ui::ImageView>& bottomView() const { return bottomView_; }
  const std::shared_ptr<platform::ui::Label>& numLabel() const { return numLabel_; }
  const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
  int maxTime() const { return maxTime_; }

 private:
  void build();
  void show(int value);
  std::shared_ptr<platform::ui::ImageView> bottomView_;
  std::shared_ptr<platform::ui::Label> numLabel_;
  std::shared_ptr<platform::Timer> timer_;
  int maxTime_ = 0;
  int count_ = 0;
};
