#pragma once
// The plug-in opener in the least form the web container needs until the
// plug-in center brings its own: it makes the web container for a catalogue
// item, records it (and the item) as the open plug-in in VmrGlobalVar and
// presents it over the host's controller (VmrGlobalVar superController, else
// the key window's root controller), keeping a stack of the controllers it
// presented. The catalogue operations stay the empty default of the seam; a
// plug-in that needs a login opens at once. Main thread.
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"

class VmrPluginOpener : public VmrPluginCenterSeam {
 public:
  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool isNeedBackLogin) override;
  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item,
                                  const std::shared_ptr<platform::ui::ViewController>& controller,
                                  bool isNeedBackLogin) override;
  // Takes the topmost presented controller off the stack.
  void closePluginView() override;
  // A web container for an item with an address; nothing otherwise.
  std::shared_ptr<platform::ui::ViewController> getPluginControllerWithVmrPluginModel(
      const std::shared_ptr<VmrPluginListItem>& item) override;
};
