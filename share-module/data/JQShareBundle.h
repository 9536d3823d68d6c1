#pragma once
// The module's resources: the folder "ShareJQ.bundle" in the application's
// resource folder, its pictures and the shipped catalogue "LocalData.plist".
//
// Pictures are looked up as every screen of the module does: for a name N,
// "N@3x.png", "N@2x.png" and "N.png" in turn, the first whose file decodes,
// read straight from the file at its scale (no cache). Names with path parts
// find nothing. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Image.h"
#include "share-module/data/JQappModer.h"

class JQShareBundle {
 public:
  static constexpr const char* kBundleName = "ShareJQ";

  // The bundle's folder, when the main bundle has it.
  static std::optional<std::string> bundlePath();
  static std::optional<std::string> localDataPath();
  static std::shared_ptr<platform::ui::Image> imagesNamedFromCustomBundle(const std::string& name);
  // The picture shown while an app's picture of `type` loads: the module
  // picture named by the last of the app's placeholders of that type (null
  // when it has none).
  static std::shared_ptr<platform::ui::Image> placeholderOf(const JQappModer& record, const std::string& type);
};
