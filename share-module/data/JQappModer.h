#pragma once
// One app of the catalogue. `isSeleted` (the app chosen for sharing) is
// key-value observable under "isSeleted"; the tiles of the list watch it.
// The other fields are plain: the texts as the server or the shipped list
// give them, the pictures as values.
//
// Records are made anew for every opening of the module and shared between
// its screens (held by shared pointer). Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Types.h"
#include "platform/ui/Observation.h"
#include "share-module/data/JQImage.h"

class JQappModer;
// A list of records, in the order shown.
using JQappModerList = std::vector<std::shared_ptr<JQappModer>>;

class JQappModer : public platform::ui::KeyValueObservable {
 public:
  static constexpr const char* kClassName = "JQappModer";

  static std::shared_ptr<JQappModer> create() { return std::make_shared<JQappModer>(); }

  bool isSeleted() const { return isSeleted_; }
  void setIsSeleted(bool selected);

  std::string androidAppSize;
  std::string androidIsShow;
  std::string androidPkg;
  std::string androidUrl;
  std::string androidVersion;
  std::string appId;
  std::string iosUrl;
  std::string iosUrlPlaceholder;
  std::string appName;
  std::string appNamePlaceholder;
  std::string category;
  std::string categoryPlaceholder;
  std::string company;
  std::string companyPlaceholer;
  std::string companyDescription;
  std::string companyDescriptionPlaceholder;
  std::vector<JQImage> imasPlaceholer;
  std::vector<JQImage> imgs;
  std::string index;
  std::string iosIsShow;
  std::string isRecommend;
  std::string primaryColor;

  // The record of a reply item or shipped-list entry: each key sets the field
  // of its name; texts take texts (numbers by their text), "imgs" and
  // "imasPlaceholer" only an array of objects, "isSeleted" a boolean or
  // number; anything else leaves the field empty. Other keys are ignored.
  static std::shared_ptr<JQappModer> fromDictionary(const platform::Json& dictionary);
  // Records of every object of an array, in order.
  static std::vector<std::shared_ptr<JQappModer>> fromArray(const platform::Json& array);

  // A record of class "JQappModer" with all 23 fields under "_" and the
  // field's name ("_appId", "_imgs", "_isSeleted" as a number, ...).
  platform::ArchiveValue encode() const;
  // Nothing for a value of another class or a field of another kind.
  static std::shared_ptr<JQappModer> decode(const platform::ArchiveValue& record);

  // The picture of a type among `imgs` (or the placeholders), if any.
  std::optional<JQImage> imageOfType(const std::string& type) const;
  std::optional<JQImage> placeholderOfType(const std::string& type) const;

 private:
  bool isSeleted_ = false;
};
