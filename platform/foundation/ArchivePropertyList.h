#pragma once
// Property lists (XML or binary) read into and written from ArchiveValue, for
// files that keep data beside texts, numbers and collections (the JSON form of
// BundlePropertyList.h turns data into base64 text and cannot write it back).
//
// Reading: data stays data, a date becomes a real (seconds since 1970).
// Writing: null has no property-list form, and a text holding a NUL character
// cannot be kept; such a value is refused as a whole. Sets are written as arrays.
#include <optional>
#include <string>

#include <plist/plist.h>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"

namespace platform::plist {

// The caller owns the node (plist_free); nullptr when refused.
plist_t nodeFromArchiveValue(const ArchiveValue& value);
ArchiveValue archiveValueFromNode(plist_t node);

std::optional<ArchiveValue> parseArchiveValue(const Data& bytes);
std::optional<Data> serializeArchiveValue(const ArchiveValue& value, Format format = Format::Xml);
// The whole file; empty with `error` set when it is missing or not a property list.
std::optional<ArchiveValue> readArchiveValueFile(const std::string& path, FileStatus* error = nullptr);
// Written atomically (the old file stays whole when anything fails).
FileStatus writeArchiveValueFile(const std::string& path, const ArchiveValue& value, Format format = Format::Xml);

}  // namespace platform::plist
