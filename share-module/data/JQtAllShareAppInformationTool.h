#pragma once
// The catalogue shipped with the module: "LocalData.plist" of the module's
// bundle, an array of entries in the reply-item form. Main thread.
#include <memory>
#include <vector>

#include "share-module/data/JQappModer.h"

class JQtAllShareAppInformationTool {
 public:
  static std::shared_ptr<JQtAllShareAppInformationTool> sharedManager();
  // Fresh records of the shipped list; empty when the file is missing or not
  // a property list of an array (logged).
  std::vector<std::shared_ptr<JQappModer>> GetAppImformation() const;
};
