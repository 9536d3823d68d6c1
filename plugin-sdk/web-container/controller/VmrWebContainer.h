#pragma once
// Sets up what the web container offers its neighbours: the maker of the
// controllers that show plug-ins (a web container for the record, recorded
// as the open page in VmrGlobalVar, after the shared loading view a previous
// page left is cleared), which the plug-in opener (VmrOpenPluginViewTool)
// asks, and the page commands (VmrPageCommands). The application's start-up
// calls installDefaults once, before the plug-in center is installed; tests
// call it in their set-up. The panel's services the container and its
// commands call reach it through the core's panel seam, which the panel
// installs (VmrPanelServices::install).
//
// The maker is a setting of the process, none at first; the native plug-in
// entry puts its own in place (VmrGetPluginTool::install). Safe from any
// thread; a maker runs on the caller's (the main) thread.
#include <functional>
#include <memory>

namespace platform::ui {
class ViewController;
}
class VmrPluginListItem;

class VmrWebContainer {
 public:
  using Controller = std::shared_ptr<platform::ui::ViewController>;
  using Item = std::shared_ptr<VmrPluginListItem>;
  // Makes the controller of a record with an address (nothing when it cannot).
  using ControllerMaker = std::function<Controller(const Item& item)>;

  static void installDefaults();

  // nullptr removes it.
  static void setPluginControllerMaker(ControllerMaker maker);
  // The controller the maker makes for `item`; none without a maker.
  static Controller makePluginController(const Item& item);
};
