#pragma once
// Property lists (XML or binary) read into and written from platform::Json,
// on libplist. Used for bundles' Info.plist and settings files, and by the
// user-defaults store.
//
// Reading: dictionaries keep their order, integers and reals stay apart,
// booleans stay booleans; a date becomes a number (seconds since 1970) and
// data becomes base64 text, since JSON has neither.
// Writing: JSON null has no property-list form, and texts holding a NUL
// character cannot be kept; such a value is refused as a whole.
#include <optional>
#include <string>

#include <plist/plist.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Types.h"

namespace platform::plist {

enum class Format { Xml, Binary };

// Parses an XML or binary property list.
std::optional<Json> parse(const Data& bytes);
std::optional<Json> readFile(const std::string& path, FileStatus* error = nullptr);

// Serializes a value; empty when it holds something a property list cannot.
std::optional<Data> serialize(const Json& value, Format format = Format::Xml);
// Writes a property list file atomically.
FileStatus writeFile(const std::string& path, const Json& value, Format format = Format::Xml);

// Frees a node at the end of a scope; set `node` to nullptr to keep it.
struct NodeGuard {
  plist_t node;
  ~NodeGuard() {
    if (node) plist_free(node);
  }
};

// Node-level conversions for stores that keep their own root (the caller owns
// the returned node and frees it with plist_free). nullptr when refused.
plist_t nodeFromJson(const Json& value);
Json jsonFromNode(plist_t node);

// Parses bytes into a libplist node (owned by the caller), nullptr when they
// are not a property list or break the limits of PropertyListLimits.h
// (nesting, NUL characters, shared objects), which keep libplist and every
// reader of its nodes safe from damaged files.
plist_t parseNode(const Data& bytes);
// Serializes a node; empty on failure.
std::optional<Data> serializeNode(plist_t node, Format format);

// Date nodes from and to seconds since 1970. Binary property lists keep
// fractions of a second; XML ones keep whole seconds. newDate answers nullptr
// outside the years 1933 to 2069.
plist_t newDate(double secondsSince1970);
double dateValue(plist_t dateNode);

// Base64 (standard alphabet, with padding).
std::string base64Encode(const Data& bytes);

// Seconds between 1970-01-01 and 2001-01-01, the property lists' epoch.
inline constexpr double kEpochOffset = 978307200.0;

}  // namespace platform::plist
