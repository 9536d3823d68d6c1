#pragma once
// The page commands that hand work to the host application or open other
// plug-ins and apps (categories InvokeHostApp, GetExtraParamFromHostApp,
// H5InvokePlugin, OpenNewPlugin, VoiceParam, OpenApp and AppInstalled of
// KVInterface):
// - "h5InvokeHostApp": {"exParams": JSON text} goes to the host's
//   onHostAppNativeHandle, whose later answer reaches the page
//   (VmrWebPluginInvokeHostAppContent); a text goes to the host's
//   onInterceptOpenHostPlugin after "success" and the page's closing;
// - "getExtraParamFromHostApp": the text the host opened the plug-in with;
// - "h5InvokePlugin" {"class", "method"}: a registered native plug-in
//   method (VmrH5PluginRegistry), its text to the page;
// - "openNewPlugin" {"ownerPluginId", "url", "paramId"}: opens a catalogue
//   plug-in at the given address with the voice parameter of "paramId";
//   "getParamsData" reads that parameter;
// - "openApp" {"package"} and "getAppInstalled" {"package", "deviceType"}:
//   other apps of the app list (VmrAppLoadingList), by their URL schemes.
//
// Deviation: "getAppInstalled" asks the platform only about a package that is
// an "iosPkg" of the app list; any other package answers {"result":"false"},
// so pages cannot probe the device for arbitrary apps.
//
// A host without the delegate operation, an unregistered plug-in method and
// a request of another kind get nothing. Main thread only.
class VmrHostCommands {
 public:
  static void addCommands();
};
