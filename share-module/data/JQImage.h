#pragma once
// One picture of an app of the catalogue: its id, its type ("OVANELOGOIMG"
// the logo, "OVANEICONIMG" the tile picture, "OVANEQRCODEIMG" the QR code of
// the download link), its address (in the shipped list, the name of a picture
// of the module's bundle) and the time of its last change. A value.
#include <optional>
#include <string>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Types.h"

struct JQImage {
  static constexpr const char* kLogo = "OVANELOGOIMG";
  static constexpr const char* kIcon = "OVANEICONIMG";
  static constexpr const char* kQRCode = "OVANEQRCODEIMG";
  static constexpr const char* kClassName = "JQImage";

  std::string imgId;
  std::string imgType;
  std::string imgUrl;
  std::string updateTime;

  bool operator==(const JQImage&) const = default;

  // Texts (numbers by their text) of the dictionary's keys of the same
  // names; anything else leaves a field empty.
  static JQImage fromDictionary(const platform::Json& dictionary);
  // A record of class "JQImage" with the fields under "_imgId", "_imgType",
  // "_imgUrl", "_updateTime".
  platform::ArchiveValue encode() const;
  // Nothing for a value of another class or a field of another kind.
  static std::optional<JQImage> decode(const platform::ArchiveValue& record);
};
