#pragma once
// Sets up what the web container needs of its neighbours until they bring
// their own: the plug-in opener (VmrPluginOpener) behind the plug-in center's
// seam and the shared loading view (VmrLoadingPanelSeam) behind the panel's.
// The application's start-up calls it once; tests call it in their set-up.
class VmrWebContainer {
 public:
  static void installDefaults();
};
