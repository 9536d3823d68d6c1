#pragma once
// Chooses the plug-ins whose live tile content is fetched: every stored
// plug-in whose `hasMessage` is "Y" (ignoring case) and whose `messageUrl`
// is set, each through its own VmrPluginListItemDescManager. A plain object
// made for each use. Main thread.
#include <memory>
#include <string>

#include "plugin-sdk/core/models/VmrPluginListItem.h"

class VmrPluginListDescManager {
 public:
  // Every qualifying plug-in of the catalogue, by order index.
  void requestAllPluginContent(int type);
  // The first qualifying plug-in whose id equals the given one ignoring case.
  void requestOneSpecialPluginContent(int type, const std::string& pluginId);
  static bool qualifies(const VmrPluginListItem& item);
};
