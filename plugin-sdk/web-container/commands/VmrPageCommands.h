#pragma once
// Registers every page command of the plug-in SDK with the command table of
// KVInterface ("<name>:callBack:"), one group after the other, and puts the
// host's hand-offs behind the SDK core's page-command seam. The web
// container's set-up (VmrWebContainer::installDefaults) calls it; calling it
// again registers the same commands again. Main thread.
class VmrPageCommands {
 public:
  static void install();
};
