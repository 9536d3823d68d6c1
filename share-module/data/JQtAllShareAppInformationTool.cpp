/*
 * Reads the catalogue shipped in the module's bundle and turns it into records. Nothing is kept
 * between calls: each one reads the file again and builds new records, so a caller may change what
 * it gets, as JQwriteCoreDataTool does when it fills in placeholders.
 */
#include "share-module/data/JQtAllShareAppInformationTool.h"

#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/ProcessServices.h"
#include "share-module/data/JQShareBundle.h"
#include "share-module/data/JQShareLog.h"

std::shared_ptr<JQtAllShareAppInformationTool> JQtAllShareAppInformationTool::sharedManager() {
  static platform::ProcessInstance<JQtAllShareAppInformationTool> instance;
  return instance.get([] { return std::make_shared<JQtAllShareAppInformationTool>(); });
}

std::vector<std::shared_ptr<JQappModer>> JQtAllShareAppInformationTool::GetAppImformation() const {
  auto path = JQShareBundle::localDataPath();
  if (!path) {
    JQ_WARN("the module's shipped catalogue is missing");
    return {};
  }
  auto list = platform::plist::readFile(*path);
  // A file that cannot be read as a property list and one whose root is not an array end the same
  // way, with one log line and an empty list.
  if (!list || !list->is_array()) {
    JQ_WARN("the module's shipped catalogue is not a list");
    return {};
  }
  return JQappModer::fromArray(*list);
}
