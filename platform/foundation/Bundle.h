#pragma once
// Bundles: a folder of resources with an information dictionary read from
// its "Info.plist" (XML or binary property list).
//
// The main bundle is the application's; its folder is a setting
// (setMainBundlePath), by default $AGENT_APP_BUNDLE, else the folder
// "AgentApp.app" beside the executable. Components ship resource bundles
// ("X.bundle" folders) inside it. Resources lie directly in the bundle's
// folder (its resourcePath), as on the phone.
//
// Resource lookups are case-sensitive (type included) and never leave the
// bundle: names, types or sub-folders with ".." parts or a leading "/" find
// nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform {

class Bundle {
 public:
  static std::shared_ptr<Bundle> mainBundle();
  // Replaces the main bundle's folder; the next mainBundle() reads it afresh.
  static void setMainBundlePath(const std::string& path);
  static std::string mainBundlePath();

  // The bundle in a folder; nullptr when no folder is there. The information
  // dictionary is read once, here.
  static std::shared_ptr<Bundle> bundleWithPath(const std::string& path);

  const std::string& bundlePath() const { return path_; }
  const std::string& resourcePath() const { return path_; }

  // The information dictionary (an empty dictionary without a readable
  // Info.plist). Dates in it read as numbers, data as base64 text.
  const Json& infoDictionary() const { return info_; }
  std::optional<Json> objectForInfoDictionaryKey(const std::string& key) const;
  // CFBundleIdentifier, when it is a non-empty text.
  std::optional<std::string> bundleIdentifier() const;

  // The path of the resource `name` of type `type` ("png", without the dot;
  // empty when `name` already carries its extension), looked up in the
  // bundle's folder or its sub-folder `subdirectory`. Files and folders both
  // count (a "X.bundle" folder is the resource "X" of type "bundle"). An empty
  // name finds the first resource of the type.
  std::optional<std::string> pathForResource(const std::string& name, const std::string& type,
                                             const std::string& subdirectory = "") const;
  // Every resource of a type (all resources for an empty type), sorted by name.
  std::vector<std::string> pathsForResourcesOfType(const std::string& type,
                                                   const std::string& subdirectory = "") const;

  // The resource bundle "<name>.bundle" inside this bundle; nullptr when missing.
  std::shared_ptr<Bundle> bundleNamed(const std::string& name) const;

 private:
  Bundle(std::string path, Json info) : path_(std::move(path)), info_(std::move(info)) {}
  std::optional<std::string> folderFor(const std::string& subdirectory) const;

  std::string path_;
  Json info_;
};

}  // namespace platform
