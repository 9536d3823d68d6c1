#pragma once
// The spin of the face check's spinner and rings: "transform.rotation.z" to
// 2 pi in 1 s, cumulative, a number of turns, under "rotationAnimation".
#include "platform/ui/Layer.h"
#include "platform/ui/LayerAnimation.h"

inline void addFaceSpin(platform::ui::Layer& layer, double turns) {
  auto spin = platform::ui::BasicAnimation::animationWithKeyPath("transform.rotation.z");
  spin->setToValue(static_cast<double>(static_cast<float>(2 * 3.14159265358979323846)));
  spin->setDuration(1.0);
  spin->setCumulative(true);
  spin->setRepeatCount(turns);
  layer.addAnimation(spin, "rotationAnimation");
}
