#pragma once
// Sets up what the web container offers its neighbours and needs of them:
// the plug-in opener's maker of plug-in controllers (a web container for the
// record, recorded as the open page in VmrGlobalVar, after the shared
// loading view a previous page left is cleared), and the panel's services
// the container and its commands call (VmrPanelStandIn: the loading view,
// the crop screen, the picture tools, the share panel) behind the panel's
// seam; and it registers the page commands (VmrPageCommands). The
// application's start-up calls it once, before the plug-in center is
// installed; tests call it in their set-up.
class VmrWebContainer {
 public:
  static void installDefaults();
};
