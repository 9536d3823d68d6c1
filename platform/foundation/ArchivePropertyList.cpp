/*
 * Converts between ArchiveValue trees and libplist nodes by walking them recursively, and builds
 * the byte and file functions on top. Reading goes from file to bytes to nodes to values, and
 * writing takes the same path backwards. Nodes exist only inside these functions or in a
 * NodeGuard, except for the one nodeFromArchiveValue() returns to its caller. A round trip can
 * change kinds: a set comes back as an array, a record as a dictionary without its class name.
 */
#include "platform/foundation/ArchivePropertyList.h"

#include <cstdlib>

namespace platform::plist {
// One child without a property-list form makes its parent return nullptr too, so the refusal
// climbs to the root and no partial tree gets out.
plist_t nodeFromArchiveValue(const ArchiveValue& value) {
  using Kind = ArchiveValue::Kind;
  switch (value.kind()) {
    case Kind::Null: return nullptr;
    case Kind::Text:
      // plist_new_string() takes a C string and would silently cut the text at the NUL, so "a\0b"
      // would become "a".
      if (value.asText()->find('\0') != std::string::npos) return nullptr;
      return plist_new_string(value.asText()->c_str());
    // The node holds an unsigned number, so a negative value goes in by its bits: -1 becomes 2^64
    // - 1, and the cast in archiveValueFromNode() turns it back into -1.
    case Kind::Integer: return plist_new_uint(static_cast<std::uint64_t>(*value.asInteger()));
    case Kind::Real: return plist_new_real(*value.asReal());
    case Kind::Boolean: return plist_new_bool(*value.asBoolean() ? 1 : 0);
    case Kind::Data: {
      const Data& d = *value.asData();
      return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
    }
    case Kind::Array:
    case Kind::Set: {
      // Owns the unfinished array, so an early return also frees the children already appended.
      NodeGuard array{plist_new_array()};
      for (const auto& item : value.items()) {
        plist_t child = nodeFromArchiveValue(item);
        if (!child) return nullptr;
        // From here on the array owns the child, which must not be freed separately.
        plist_array_append_item(array.node, child);
      }
      plist_t out = array.node;
      // Takes the node away from the guard, which would otherwise free what is being returned.
      array.node = nullptr;
      return out;
    }
    case Kind::Dictionary:
    case Kind::Record: {
      NodeGuard dict{plist_new_dict()};
      for (const auto& key : value.keys()) {
        // A key with a NUL would be cut by c_str() as a text would, so it is refused the same way.
        // find() can't fail here, since the key comes from keys() of the same value.
        plist_t child = key.find('\0') == std::string::npos ? nodeFromArchiveValue(*value.find(key)) : nullptr;
        if (!child) return nullptr;
        plist_dict_set_item(dict.node, key.c_str(), child);
      }
      plist_t out = dict.node;
      dict.node = nullptr;
      return out;
    }
  }
  return nullptr;
}

// Copies everything out of the node and leaves it with its owner. A missing node reads as null.
ArchiveValue archiveValueFromNode(plist_t node) {
  if (!node) return ArchiveValue::null();
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return ArchiveValue::boolean(b != 0);
    }
    case PLIST_UINT: {
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      return ArchiveValue::integer(static_cast<std::int64_t>(v));
    }
    // A UID becomes an ordinary integer, and written back it is an integer node, no longer a UID.
    case PLIST_UID: {
      uint64_t v = 0;
      plist_get_uid_val(node, &v);
      return ArchiveValue::integer(static_cast<std::int64_t>(v));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return ArchiveValue::real(d);
    }
    case PLIST_DATE: return ArchiveValue::real(dateValue(node));
    case PLIST_STRING: {
      // Read with its length: a text of a binary list may hold a NUL character.
      uint64_t length = 0;
      // This pointer belongs to the node, unlike the key text below, which is an allocated copy
      // and has to be freed.
      const char* s = plist_get_string_ptr(node, &length);
      return ArchiveValue::text(s ? std::string(s, length) : std::string());
    }
    case PLIST_KEY: {
      // Parsed keys hold no NUL character (parseNode refuses lists with one).
      char* s = nullptr;
      plist_get_key_val(node, &s);
      std::string text = s ? s : "";
      std::free(s);
      return ArchiveValue::text(std::move(text));
    }
    case PLIST_DATA: {
      uint64_t len = 0;
      const char* p = plist_get_data_ptr(node, &len);
      Data bytes;
      // Empty data may come with no pointer at all, so the bytes are then left empty.
      if (p && len) bytes.assign(reinterpret_cast<const std::uint8_t*>(p), reinterpret_cast<const std::uint8_t*>(p) + len);
      return ArchiveValue::data(std::move(bytes));
    }
    case PLIST_ARRAY: {
      // One walk over the items (libplist reaches the n-th item through a list).
      ArchiveValue out = ArchiveValue::array();
      plist_array_iter it = nullptr;
      plist_array_new_iter(node, &it);
      if (!it) return out;
      for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(node, it, &item);
        // libplist marks the end by leaving the item null. The iterator was allocated by the
        // library and is released with free().
        if (!item) break;
        out.add(archiveValueFromNode(item));
      }
      std::free(it);
      return out;
    }
    case PLIST_DICT: {
      ArchiveValue out = ArchiveValue::dictionary();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      if (!it) return out;
      for (;;) {
        char* key = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(node, it, &key, &child);
        if (!child) {
          std::free(key);
          break;
        }
        // set() copies the key, so the library's string can be freed right after.
        out.set(key ? key : "", archiveValueFromNode(child));
        std::free(key);
      }
      std::free(it);
      return out;
    }
    // Such a node reads as null, and a tree holding a null can't be written again.
    default: return ArchiveValue::null();
  }
}

std::optional<ArchiveValue> parseArchiveValue(const Data& bytes) {
  // The guard frees the whole tree on return; the result holds only copies.
  NodeGuard root{parseNode(bytes)};
  if (!root.node) return std::nullopt;
  return archiveValueFromNode(root.node);
}

std::optional<Data> serializeArchiveValue(const ArchiveValue& value, Format format) {
  NodeGuard root{nodeFromArchiveValue(value)};
  if (!root.node) return std::nullopt;
  return serializeNode(root.node, format);
}

// Both failures return empty but differ in `error`: an unreadable file keeps what contentsAtPath()
// reported, while bytes that don't parse give Other.
std::optional<ArchiveValue> readArchiveValueFile(const std::string& path, FileStatus* error) {
  auto bytes = FileManager::contentsAtPath(path, error);
  if (!bytes) return std::nullopt;
  auto value = parseArchiveValue(*bytes);
  if (!value && error) *error = FileStatus::failure(FileErrorCode::Other, "read \"" + path + "\": not a property list");
  return value;
}

FileStatus writeArchiveValueFile(const std::string& path, const ArchiveValue& value, Format format) {
  // The bytes are complete before the file is touched, so a refused value, such as a dictionary
  // with one null in it, leaves the old file as it was.
  auto bytes = serializeArchiveValue(value, format);
  if (!bytes)
    return FileStatus::failure(FileErrorCode::InvalidArgument,
                               "write \"" + path + "\": the value has no property-list form");
  return FileManager::writeAtomically(path, *bytes);
}

}  // namespace platform::plist
