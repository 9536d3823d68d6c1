#pragma once
// The loading game's coloured centre disc. The loading view sets the radius
// and the disc's final frame F, then calls animatingWithDuration: the layer's
// bounds animate from the start bounds to (F.x, F.y, 2r, 2r) and its corner
// radius from the start radius to r, both kept at their end (fill forwards,
// not removed); the reached radius and F become the start of the next
// animation, so a second one starts from where the first ended. The first
// starts from zero bounds and radius 0. No user interaction. Main thread.
#include <memory>
#include <optional>

#include "platform/ui/View.h"

class VmrScoreCircleView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrScoreCircleView> initWithFrame(const platform::ui::Rect& frame);
  static std::shared_ptr<VmrScoreCircleView> create() { return initWithFrame({}); }
  explicit VmrScoreCircleView(const platform::ui::Rect& frame) : View(frame) {}

  double scoreCircleRadius() const { return scoreCircleRadius_; }
  void setScoreCircleRadius(double radius) { scoreCircleRadius_ = radius; }
  const std::optional<platform::ui::Color>& scoreCircleColor() const { return scoreCircleColor_; }
  // Also the background colour.
  void setScoreCircleColor(std::optional<platform::ui::Color> color);
  const platform::ui::Rect& originalF() const { return originalF_; }
  double originalRadius() const { return originalRadius_; }

  void animatingWithDuration(double duration);

 private:
  double scoreCircleRadius_ = 0;
  std::optional<platform::ui::Color> scoreCircleColor_;
  platform::ui::Rect originalF_;
  double originalRadius_ = 0;
};
