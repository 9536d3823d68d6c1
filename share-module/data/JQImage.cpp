/*
 * Reads a picture's four texts from JSON and writes them to and from an archive record. One table
 * of names and member pointers drives the three conversions, so a field added there is handled by
 * them all.
 */
#include "share-module/data/JQImage.h"

#include "platform/foundation/Value.h"

namespace {
struct Field {
  const char* name;
  std::string JQImage::*member;
};
constexpr Field kFields[] = {
    {"imgId", &JQImage::imgId},
    {"imgType", &JQImage::imgType},
    {"imgUrl", &JQImage::imgUrl},
    {"updateTime", &JQImage::updateTime},
};
}  // namespace

JQImage JQImage::fromDictionary(const platform::Json& dictionary) {
  JQImage image;
  for (const auto& field : kFields) {
    const platform::Json* value = platform::value::find(dictionary, field.name);
    // Numbers are taken by their text, so 7 becomes "7"; a missing key, null, list or object
    // leaves the field empty.
    if (value && (value->is_string() || value->is_number())) image.*field.member = platform::value::stringValue(*value);
  }
  return image;
}

platform::ArchiveValue JQImage::encode() const {
  auto record = platform::ArchiveValue::record(kClassName);
  for (const auto& field : kFields) record.set(std::string("_") + field.name, platform::ArchiveValue::text(this->*field.member));
  return record;
}

std::optional<JQImage> JQImage::decode(const platform::ArchiveValue& record) {
  if (!record.className() || *record.className() != kClassName) return std::nullopt;
  JQImage image;
  for (const auto& field : kFields) {
    const platform::ArchiveValue* value = record.find(std::string("_") + field.name);
    // A missing or null field stays empty, but one of another kind, tested next, rejects the whole
    // record.
    if (!value || value->isNull()) continue;
    if (!value->asText()) return std::nullopt;
    image.*field.member = *value->asText();
  }
  return image;
}
