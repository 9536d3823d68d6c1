#pragma once
// The new-tile guide's picture and shake over a tile. Until the panel's guide
// views exist this does nothing: a tile asked to shake stays still.
#include <memory>

class VmrPluginView;

class VmrNewPluginGuideAnimationView {
 public:
  static void doGuideAnimationWithPluginView(const std::shared_ptr<VmrPluginView>& pluginView);
};
