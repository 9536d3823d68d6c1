#pragma once
// Which of the catalogue's apps are installed: an app counts as installed
// when the system can open "<iosPkg>://" (the application's installed-scheme
// setting). Two process-wide lists, in catalogue order: the installed apps
// and the apps not installed (an app without `iosPkg` is in neither).
// isAppListRenew recomputes both and tells whether either changed (by count
// or by the app id at some position).
//
// Main thread only (the lists are touched only there); the process start-over
// forgets both lists.
#include <memory>
#include <string>
#include <vector>

#include "plugin-sdk/core/models/VmrAppListItem.h"

class VmrDownloadCenterViewManager {
 public:
  using ItemList = std::vector<std::shared_ptr<VmrAppListItem>>;

  // The package (or "" for an empty one) equals, ignoring case, the `iosPkg`
  // of an installed app; NO while no lists have been computed.
  static bool isAppInstall(const std::string& package);
  // Recomputes both lists from the stored catalogue; YES when either changed.
  bool isAppListRenew();
  // Forgets both lists.
  static void clearAppListArr();

  static const ItemList& installedAppList();
  static const ItemList& unInstalledAppList();
};
