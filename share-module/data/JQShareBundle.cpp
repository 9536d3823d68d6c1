/*
 * Finds the module's resource folder inside the main bundle and loads pictures from it. The bundle
 * is looked up anew on each call, so no state is held here, and a missing bundle gives an empty
 * result. placeholderOf turns a record and a picture type into a name and hands it to the picture
 * lookup.
 */
#include "share-module/data/JQShareBundle.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"

std::optional<std::string> JQShareBundle::bundlePath() {
  auto bundle = platform::Bundle::mainBundle()->bundleNamed(kBundleName);
  if (!bundle) return std::nullopt;
  return bundle->bundlePath();
}

std::optional<std::string> JQShareBundle::localDataPath() {
  auto bundle = platform::Bundle::mainBundle()->bundleNamed(kBundleName);
  if (!bundle) return std::nullopt;
  return bundle->pathForResource("LocalData", "plist");
}

std::shared_ptr<platform::ui::Image> JQShareBundle::imagesNamedFromCustomBundle(const std::string& name) {
  auto bundle = platform::Bundle::mainBundle()->bundleNamed(kBundleName);
  // An empty name stops here, which is how placeholderOf gives null for a record without a
  // matching placeholder.
  if (!bundle || name.empty()) return nullptr;
  for (int scale : {3, 2, 1}) {
    // For "logo" the candidates are "logo@3x", "logo@2x" and plain "logo", which stands for scale
    // 1.
    std::string candidate = scale == 1 ? name : name + "@" + std::to_string(scale) + "x";
    auto path = bundle->pathForResource(candidate, "png");
    if (!path) continue;
    auto bytes = platform::FileManager::contentsAtPath(*path);
    // An unreadable or undecodable file does not end the search; the next smaller scale is tried.
    if (!bytes) continue;
    if (auto image = platform::ui::Image::imageWithData(*bytes, scale)) {
      image->setName(name);
      return image;
    }
  }
  return nullptr;
}

std::shared_ptr<platform::ui::Image> JQShareBundle::placeholderOf(const JQappModer& record, const std::string& type) {
  std::string name;
  // There is no early exit, so with two placeholders of one type the later one wins, unlike
  // placeholderOfType, which returns the first.
  for (const auto& picture : record.imasPlaceholer)
    if (picture.imgType == type) name = picture.imgUrl;
  return imagesNamedFromCustomBundle(name);
}
