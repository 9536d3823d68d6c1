#include "platform/foundation/BundlePropertyList.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <openssl/evp.h>

#include "platform/foundation/ArchivePropertyList.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListLimits.h"

namespace platform::plist {

std::string base64Encode(const Data& bytes) {
  if (bytes.empty()) return {};
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

plist_t newDate(double secondsSince1970) {
  if (!std::isfinite(secondsSince1970)) return nullptr;
  double since2001 = secondsSince1970 - kEpochOffset;
  // libplist keeps sec + usec / 1e6 as one number; give it a whole part
  // rounded toward zero and a fraction of the same sign.
  double whole = std::trunc(since2001);
  if (whole < static_cast<double>(INT32_MIN) || whole > static_cast<double>(INT32_MAX)) return nullptr;
  auto usec = static_cast<int32_t>(std::llround((since2001 - whole) * 1e6));
  return plist_new_date(static_cast<int32_t>(whole), usec);
}

double dateValue(plist_t dateNode) {
  int32_t sec = 0, usec = 0;
  plist_get_date_val(dateNode, &sec, &usec);
  // The whole part comes rounded toward zero and the fraction without its
  // sign; before 2001 the fraction counts backwards. (A date within the last
  // second of 2000 reads as within the first of 2001.)
  double fraction = static_cast<double>(usec) / 1e6;
  return static_cast<double>(sec) + (sec < 0 ? -fraction : fraction) + kEpochOffset;
}

plist_t nodeFromJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      return plist_new_bool(value.get<bool>() ? 1 : 0);
    case Json::value_t::number_integer:
      return plist_new_uint(static_cast<std::uint64_t>(value.get<std::int64_t>()));
    case Json::value_t::number_unsigned: {
      auto v = value.get<std::uint64_t>();
      // Integers are read back as signed 64-bit; larger ones keep their value as reals.
      if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return plist_new_real(static_cast<double>(v));
      return plist_new_uint(v);
    }
    case Json::value_t::number_float:
      return plist_new_real(value.get<double>());
    case Json::value_t::string: {
      const auto& s = value.get_ref<const std::string&>();
      if (s.find('\0') != std::string::npos) return nullptr;
      return plist_new_string(s.c_str());
    }
    case Json::value_t::array: {
      plist_t array = plist_new_array();
      for (const auto& item : value) {
        plist_t child = nodeFromJson(item);
        if (!child) {
          plist_free(array);
          return nullptr;
        }
        plist_array_append_item(array, child);
      }
      return array;
    }
    case Json::value_t::object: {
      plist_t dict = plist_new_dict();
      for (const auto& [key, item] : value.items()) {
        plist_t child = key.find('\0') == std::string::npos ? nodeFromJson(item) : nullptr;
        if (!child) {
          plist_free(dict);
          return nullptr;
        }
        plist_dict_set_item(dict, key.c_str(), child);
      }
      return dict;
    }
    default:  // null, binary, discarded
      return nullptr;
  }
}

Json jsonFromNode(plist_t node) {
  // One reader of nodes: data becomes base64 text and dates numbers on the way to JSON.
  return archiveValueFromNode(node).toJson();
}

plist_t parseNode(const Data& bytes) {
  if (bytes.size() < 8 || bytes.size() > std::numeric_limits<uint32_t>::max()) return nullptr;
  if (const std::string broken = limitBrokenBy(bytes); !broken.empty()) {
    APP_LOG_WARNING("plist", "property list refused: " + broken);
    return nullptr;
  }
  plist_t root = nullptr;
  const char* p = reinterpret_cast<const char*>(bytes.data());
  auto n = static_cast<uint32_t>(bytes.size());
  if (std::memcmp(p, "bplist00", 8) == 0)
    plist_from_bin(p, n, &root);
  else
    plist_from_xml(p, n, &root);
  return root;
}

std::optional<Data> serializeNode(plist_t node, Format format) {
  if (!node) return std::nullopt;
  char* out = nullptr;
  uint32_t len = 0;
  if (format == Format::Binary)
    plist_to_bin(node, &out, &len);
  else
    plist_to_xml(node, &out, &len);
  if (!out) return std::nullopt;
  Data bytes(reinterpret_cast<std::uint8_t*>(out), reinterpret_cast<std::uint8_t*>(out) + len);
  if (format == Format::Binary)
    plist_to_bin_free(out);
  else
    plist_to_xml_free(out);
  return bytes;
}

std::optional<Json> parse(const Data& bytes) {
  NodeGuard root{parseNode(bytes)};
  if (!root.node) return std::nullopt;
  return jsonFromNode(root.node);
}

std::optional<Json> readFile(const std::string& path, FileStatus* error) {
  auto bytes = FileManager::contentsAtPath(path, error);
  if (!bytes) return std::nullopt;
  auto value = parse(*bytes);
  if (!value && error) *error = FileStatus::failure(FileErrorCode::Other, "read \"" + path + "\": not a property list");
  return value;
}

std::optional<Data> serialize(const Json& value, Format format) {
  NodeGuard root{nodeFromJson(value)};
  if (!root.node) return std::nullopt;
  return serializeNode(root.node, format);
}

FileStatus writeFile(const std::string& path, const Json& value, Format format) {
  auto bytes = serialize(value, format);
  if (!bytes)
    return FileStatus::failure(FileErrorCode::InvalidArgument,
                               "write \"" + path + "\": the value has no property-list form");
  return FileManager::writeAtomically(path, *bytes);
}

}  // namespace platform::plist
