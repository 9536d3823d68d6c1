/*
 * Converts catalogue records between three forms: JSON-like dictionaries, live objects and archive
 * values. Two tables pair each text or picture-list field with its name, and the reading, encoding
 * and decoding loops all run over them, so the three stay in step. Reading a dictionary is lenient
 * and skips what does not fit, while decoding an archive rejects the whole record on a field of
 * the wrong kind. The selection flag is outside the tables and is handled separately in each
 * direction.
 */
#include "share-module/data/JQappModer.h"

#include "platform/foundation/Value.h"

using platform::ArchiveValue;
using platform::Json;

namespace {

// Pairs a field's external name with a pointer to the member, so one loop can serve every text
// field.
struct TextField {
  const char* name;
  std::string JQappModer::*member;
};
// A text field added to the class must also be listed here, or it is neither read from a
// dictionary nor archived. Renaming an entry changes its archive key too, and decode would then
// leave that field empty for catalogues already stored.
constexpr TextField kTextFields[] = {
    {"androidAppSize", &JQappModer::androidAppSize},
    {"androidIsShow", &JQappModer::androidIsShow},
    {"androidPkg", &JQappModer::androidPkg},
    {"androidUrl", &JQappModer::androidUrl},
    {"androidVersion", &JQappModer::androidVersion},
    {"appId", &JQappModer::appId},
    {"iosUrl", &JQappModer::iosUrl},
    {"iosUrlPlaceholder", &JQappModer::iosUrlPlaceholder},
    {"appName", &JQappModer::appName},
    {"appNamePlaceholder", &JQappModer::appNamePlaceholder},
    {"category", &JQappModer::category},
    {"categoryPlaceholder", &JQappModer::categoryPlaceholder},
    {"company", &JQappModer::company},
    {"companyPlaceholer", &JQappModer::companyPlaceholer},
    {"companyDescription", &JQappModer::companyDescription},
    {"companyDescriptionPlaceholder", &JQappModer::companyDescriptionPlaceholder},
    {"index", &JQappModer::index},
    {"iosIsShow", &JQappModer::iosIsShow},
    {"isRecommend", &JQappModer::isRecommend},
    {"primaryColor", &JQappModer::primaryColor},
};

// The same pairing for the fields that hold lists of pictures.
struct PictureField {
  const char* name;
  std::vector<JQImage> JQappModer::*member;
};
constexpr PictureField kPictureFields[] = {
    {"imasPlaceholer", &JQappModer::imasPlaceholer},
    {"imgs", &JQappModer::imgs},
};

// This one name serves as the observation key, the dictionary key and, with "_" in front, the
// archive key.
constexpr const char* kSelected = "isSeleted";

std::string archiveKey(const char* name) { return std::string("_") + name; }

// The first picture of the type wins when several share it.
std::optional<JQImage> pictureOfType(const std::vector<JQImage>& pictures, const std::string& type) {
  for (const auto& picture : pictures)
    if (picture.imgType == type) return picture;
  return std::nullopt;
}

}  // namespace

// The new value is in place before observers run, so one that calls isSeleted() sees it. Setting
// the value it already has notifies as well.
void JQappModer::setIsSeleted(bool selected) {
  bool old = isSeleted_;
  isSeleted_ = selected;
  notifyObservers(kSelected, old, selected);
}

// The result is never null: a value that is not an object gives an empty record.
std::shared_ptr<JQappModer> JQappModer::fromDictionary(const Json& dictionary) {
  auto record = create();
  if (!dictionary.is_object()) return record;
  for (const auto& field : kTextFields) {
    const Json* value = platform::value::find(dictionary, field.name);
    // A number is stored as its text; a boolean, null, list or object leaves the field empty.
    if (value && (value->is_string() || value->is_number()))
      (*record).*field.member = platform::value::stringValue(*value);
  }
  for (const auto& field : kPictureFields) {
    const Json* value = platform::value::find(dictionary, field.name);
    if (!value || !value->is_array()) continue;
    for (const auto& item : *value)
      if (item.is_object()) ((*record).*field.member).push_back(JQImage::fromDictionary(item));
  }
  const Json* selected = platform::value::find(dictionary, kSelected);
  // The member is set directly, without a notification, because nobody can be observing a record
  // that has just been created.
  if (selected && (selected->is_boolean() || selected->is_number())) record->isSeleted_ = platform::value::boolValue(*selected);
  return record;
}

// Items that are not objects are skipped, so the result can be shorter than the array and
// positions need not match.
std::vector<std::shared_ptr<JQappModer>> JQappModer::fromArray(const Json& array) {
  std::vector<std::shared_ptr<JQappModer>> out;
  if (!array.is_array()) return out;
  for (const auto& item : array)
    if (item.is_object()) out.push_back(fromDictionary(item));
  return out;
}

// Every field is written, even when empty, which gives 20 texts, 2 picture lists and the selection
// flag.
ArchiveValue JQappModer::encode() const {
  auto record = ArchiveValue::record(kClassName);
  record.set(archiveKey(kSelected), ArchiveValue::integer(isSeleted_ ? 1 : 0));
  for (const auto& field : kTextFields) record.set(archiveKey(field.name), ArchiveValue::text(this->*field.member));
  for (const auto& field : kPictureFields) {
    ArchiveValue pictures = ArchiveValue::array();
    for (const auto& picture : this->*field.member) pictures.add(picture.encode());
    record.set(archiveKey(field.name), std::move(pictures));
  }
  return record;
}

std::shared_ptr<JQappModer> JQappModer::decode(const ArchiveValue& record) {
  if (!record.className() || *record.className() != kClassName) return nullptr;
  auto out = create();
  for (const auto& field : kTextFields) {
    const ArchiveValue* value = record.find(archiveKey(field.name));
    // An absent or null field keeps its default, so an archive with fewer fields still decodes;
    // only a value of another kind fails.
    if (!value || value->isNull()) continue;
    if (!value->asText()) return nullptr;
    (*out).*field.member = *value->asText();
  }
  for (const auto& field : kPictureFields) {
    const ArchiveValue* value = record.find(archiveKey(field.name));
    if (!value || value->isNull()) continue;
    if (!value->is(ArchiveValue::Kind::Array)) return nullptr;
    for (const auto& item : value->items()) {
      auto picture = JQImage::decode(item);
      // One bad picture rejects the record, so a partly filled one is never returned.
      if (!picture) return nullptr;
      ((*out).*field.member).push_back(*picture);
    }
  }
  // encode() writes the flag as an integer, but a boolean is accepted too; for integers, anything
  // other than 0 means selected.
  if (const ArchiveValue* selected = record.find(archiveKey(kSelected)); selected && !selected->isNull()) {
    if (auto* number = selected->asInteger())
      out->isSeleted_ = *number != 0;
    else if (auto* flag = selected->asBoolean())
      out->isSeleted_ = *flag;
    else
      return nullptr;
  }
  return out;
}

std::optional<JQImage> JQappModer::imageOfType(const std::string& type) const { return pictureOfType(imgs, type); }

std::optional<JQImage> JQappModer::placeholderOfType(const std::string& type) const {
  return pictureOfType(imasPlaceholer, type);
}
