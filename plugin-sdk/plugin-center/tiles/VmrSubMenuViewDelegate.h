#pragma once
// What the sub-plug-in menu tells the tile it belongs to: the child chosen
// (optional; the default does nothing).
#include <string>

class VmrSubMenuView;

class VmrSubMenuViewDelegate {
 public:
  virtual ~VmrSubMenuViewDelegate() = default;
  virtual void menuView(VmrSubMenuView& menu, const std::string& pluginId) {
    (void)menu;
    (void)pluginId;
  }
};
