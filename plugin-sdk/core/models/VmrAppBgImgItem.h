#pragma once
// One background picture of an app card: its id, address and update time,
// each "" in a new record. In the app table a card's pictures are kept as
// the JSON text of an array of objects with these three keys.
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

struct VmrAppBgImgItem {
  std::string imgId;
  std::string imgUrl;
  std::string updateTime;

  bool operator==(const VmrAppBgImgItem&) const = default;

  // {"imgId", "imgUrl", "updateTime"}.
  platform::Json toJson() const;
  // A record from such an object, each key's scalar value as its text form
  // ("" for a missing key or one of another kind).
  static VmrAppBgImgItem fromJson(const platform::Json& object);

  // The pictures of an array of such objects, in order; elements that are
  // no objects are skipped.
  static std::vector<VmrAppBgImgItem> listFromJson(const platform::Json& array);
  static platform::Json listToJson(const std::vector<VmrAppBgImgItem>& list);
};
