#include "plugin-sdk/panel/guide/VmrNewPluginGuideAnimationView.h"

void VmrNewPluginGuideAnimationView::doGuideAnimationWithPluginView(const std::shared_ptr<VmrPluginView>& pluginView) {
  (void)pluginView;
}
