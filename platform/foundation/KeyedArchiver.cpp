#include "platform/foundation/KeyedArchiver.h"

#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/foundation/ArchivePropertyList.h"

namespace platform {
namespace {

constexpr const char* kArchiverName = "KeyedArchiver";
constexpr std::uint64_t kVersion = 1;
constexpr const char* kNullMarker = "$null";

const char* classNameOf(ArchiveValue::Kind kind) {
  switch (kind) {
    case ArchiveValue::Kind::Array: return "Array";
    case ArchiveValue::Kind::Set: return "Set";
    case ArchiveValue::Kind::Dictionary: return "Dictionary";
    default: return nullptr;
  }
}

bool hasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

bool isBuiltInClass(const std::string& name) { return name == "Array" || name == "Set" || name == "Dictionary"; }

// A record's class name and field keys must not be taken for the archive's own
// entries: no NUL, no leading "$", and no class of the collections.
bool usableRecord(const ArchiveValue& record) {
  const std::string& name = *record.className();
  if (name.empty() || hasNul(name) || name[0] == '$' || isBuiltInClass(name)) return false;
  for (const auto& key : record.keys())
    if (key.empty() || hasNul(key) || key[0] == '$') return false;
  return true;
}

// The text of a string node; nothing for a missing node or one of another type.
std::optional<std::string> textOf(plist_t node) {
  if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
  return *plist::archiveValueFromNode(node).asText();
}

// ---- writing

// The table is kept as a vector of nodes and made into the property-list
// array at the end (libplist reaches an array's n-th item by walking a list).
class Writer {
 public:
  Writer() { nodes_.push_back(plist_new_string(kNullMarker)); }
  ~Writer() {
    for (plist_t node : nodes_) plist_free(node);
  }

  // The UID of the value's entry; nothing when it cannot be archived.
  std::optional<std::uint64_t> add(const ArchiveValue& value, int depth) {
    if (depth > KeyedArchiver::kMaxDepth) return std::nullopt;
    using Kind = ArchiveValue::Kind;
    switch (value.kind()) {
      case Kind::Null: return 0;
      case Kind::Text: {
        // Equal texts share one entry (a record's empty fields, repeated names).
        auto known = texts_.find(*value.asText());
        if (known != texts_.end()) return known->second;
        plist_t node = plist::nodeFromArchiveValue(value);
        if (!node) return std::nullopt;
        std::uint64_t uid = append(node);
        texts_.emplace(*value.asText(), uid);
        return uid;
      }
      case Kind::Integer:
      case Kind::Real:
      case Kind::Boolean:
      case Kind::Data: {
        plist_t node = plist::nodeFromArchiveValue(value);
        if (!node) return std::nullopt;
        return append(node);
      }
      case Kind::Array:
      case Kind::Set:
      case Kind::Dictionary: return addCollection(value, depth);
      case Kind::Record: return addRecord(value, depth);
    }
    return std::nullopt;
  }

  plist_t takeObjects() {
    plist_t out = plist_new_array();
    for (plist_t node : nodes_) plist_array_append_item(out, node);
    nodes_.clear();
    return out;
  }

 private:
  std::uint64_t append(plist_t node) {
    nodes_.push_back(node);
    return nodes_.size() - 1;
  }

  std::uint64_t classUid(const char* name) {
    auto it = classes_.find(name);
    if (it != classes_.end()) return it->second;
    plist_t entry = plist_new_dict();
    plist_dict_set_item(entry, "$classname", plist_new_string(name));
    std::uint64_t uid = append(entry);
    classes_[name] = uid;
    return uid;
  }

  std::optional<std::uint64_t> addCollection(const ArchiveValue& value, int depth) {
    // The collection's entry is taken first, so it precedes its items.
    std::uint64_t uid = append(plist_new_dict());
    plist_t objects = plist_new_array();
    plist::NodeGuard objectsGuard{objects};
    plist_t keys = nullptr;
    if (value.is(ArchiveValue::Kind::Dictionary)) {
      keys = plist_new_array();
      for (const auto& key : value.keys()) {
        if (hasNul(key)) {
          plist_free(keys);
          return std::nullopt;
        }
        auto item = add(*value.find(key), depth + 1);
        if (!item) {
          plist_free(keys);
          return std::nullopt;
        }
        plist_array_append_item(keys, plist_new_uid(*add(ArchiveValue::text(key), depth + 1)));
        plist_array_append_item(objects, plist_new_uid(*item));
      }
    } else {
      for (const auto& member : value.items()) {
        auto item = add(member, depth + 1);
        if (!item) return std::nullopt;
        plist_array_append_item(objects, plist_new_uid(*item));
      }
    }
    plist_t entry = nodes_[uid];
    plist_dict_set_item(entry, "$class", plist_new_uid(classUid(classNameOf(value.kind()))));
    objectsGuard.node = nullptr;
    plist_dict_set_item(entry, "objects", objects);
    if (keys) plist_dict_set_item(entry, "keys", keys);
    return uid;
  }

  // {"$class": its class entry, "<field key>": UID of the field's value, ...}.
  std::optional<std::uint64_t> addRecord(const ArchiveValue& record, int depth) {
    if (!usableRecord(record)) return std::nullopt;
    std::uint64_t uid = append(plist_new_dict());
    std::uint64_t classRef = classUid(record.className()->c_str());
    for (const auto& key : record.keys()) {
      auto item = add(*record.find(key), depth + 1);
      if (!item) return std::nullopt;
      plist_dict_set_item(nodes_[uid], key.c_str(), plist_new_uid(*item));
    }
    plist_dict_set_item(nodes_[uid], "$class", plist_new_uid(classRef));
    return uid;
  }

  std::vector<plist_t> nodes_;
  std::map<std::string, std::uint64_t> classes_;
  std::unordered_map<std::string, std::uint64_t> texts_;
};

// ---- reading

class Reader {
 public:
  Reader(plist_t objects, const std::set<std::string>& recordClasses)
      : objects_(items(objects)), count_(objects_.size()), recordClasses_(recordClasses) {
    onStack_.assign(count_, false);
    used_.assign(count_, false);
  }

  // An array's items, in one walk.
  static std::vector<plist_t> items(plist_t array) {
    std::vector<plist_t> out;
    plist_array_iter it = nullptr;
    plist_array_new_iter(array, &it);
    if (!it) return out;
    for (;;) {
      plist_t item = nullptr;
      plist_array_next_item(array, it, &item);
      if (!item) break;
      out.push_back(item);
    }
    std::free(it);
    return out;
  }

  ArchiveError error() const { return error_; }

  std::optional<ArchiveValue> read(plist_t uidNode, int depth) {
    if (plist_get_node_type(uidNode) != PLIST_UID) return fail(ArchiveError::WrongType);
    std::uint64_t uid = 0;
    plist_get_uid_val(uidNode, &uid);
    if (uid >= count_) return fail(ArchiveError::BadReference);
    if (uid == 0) return ArchiveValue::null();
    if (depth > KeyedArchiver::kMaxDepth) return fail(ArchiveError::TooDeep);
    plist_t node = objects_[uid];
    switch (plist_get_node_type(node)) {
      case PLIST_STRING:
      case PLIST_UINT:
      case PLIST_REAL:
      case PLIST_BOOLEAN:
      case PLIST_DATA: return plist::archiveValueFromNode(node);
      case PLIST_DICT: return readCollection(uid, node, depth);
      default: return fail(ArchiveError::WrongType);
    }
  }

 private:
  std::optional<ArchiveValue> fail(ArchiveError e) {
    if (error_ == ArchiveError::None) error_ = e;
    return std::nullopt;
  }

  // The class entry's name; nothing (with the error set) when it is missing or bad.
  std::optional<std::string> classOf(plist_t entry) {
    plist_t classRef = plist_dict_get_item(entry, "$class");
    if (!classRef || plist_get_node_type(classRef) != PLIST_UID) return std::nullopt;
    std::uint64_t uid = 0;
    plist_get_uid_val(classRef, &uid);
    if (uid == 0 || uid >= count_) {
      fail(ArchiveError::BadReference);
      return std::nullopt;
    }
    plist_t classEntry = objects_[uid];
    auto className =
        textOf(plist_get_node_type(classEntry) == PLIST_DICT ? plist_dict_get_item(classEntry, "$classname") : nullptr);
    if (!className) {
      fail(ArchiveError::WrongType);
      return std::nullopt;
    }
    if (!isBuiltInClass(*className) && !recordClasses_.count(*className)) {
      fail(ArchiveError::UnknownClass);
      return std::nullopt;
    }
    return className;
  }

  std::optional<ArchiveValue> readCollection(std::uint64_t uid, plist_t entry, int depth) {
    if (onStack_[uid]) return fail(ArchiveError::Cycle);
    if (used_[uid]) return fail(ArchiveError::BadReference);
    auto className = classOf(entry);
    if (!className) return fail(ArchiveError::WrongType);
    if (!isBuiltInClass(*className)) return readRecord(uid, entry, *className, depth);
    std::optional<ArchiveValue::Kind> kind = *className == "Array" ? ArchiveValue::Kind::Array
                                             : *className == "Set" ? ArchiveValue::Kind::Set
                                                                   : ArchiveValue::Kind::Dictionary;
    plist_t objects = plist_dict_get_item(entry, "objects");
    if (!objects || plist_get_node_type(objects) != PLIST_ARRAY) return fail(ArchiveError::WrongType);
    std::vector<plist_t> itemUids = items(objects);
    std::vector<plist_t> keyUids;
    bool isDictionary = *kind == ArchiveValue::Kind::Dictionary;
    if (isDictionary) {
      plist_t keys = plist_dict_get_item(entry, "keys");
      if (!keys || plist_get_node_type(keys) != PLIST_ARRAY) return fail(ArchiveError::WrongType);
      keyUids = items(keys);
      if (keyUids.size() != itemUids.size()) return fail(ArchiveError::WrongType);
    }
    onStack_[uid] = true;
    used_[uid] = true;
    ArchiveValue out = *kind == ArchiveValue::Kind::Array ? ArchiveValue::array()
                       : *kind == ArchiveValue::Kind::Set ? ArchiveValue::setOf()
                                                          : ArchiveValue::dictionary();
    for (std::size_t i = 0; i < itemUids.size(); ++i) {
      std::optional<std::string> key;
      if (isDictionary) {
        auto keyValue = read(keyUids[i], depth + 1);
        if (!keyValue) return std::nullopt;
        if (!keyValue->asText()) return fail(ArchiveError::WrongType);
        key = *keyValue->asText();
      }
      auto item = read(itemUids[i], depth + 1);
      if (!item) return std::nullopt;
      if (key)
        out.set(*key, std::move(*item));
      else
        out.add(std::move(*item));
    }
    onStack_[uid] = false;
    return out;
  }

  std::optional<ArchiveValue> readRecord(std::uint64_t uid, plist_t entry, const std::string& className, int depth) {
    onStack_[uid] = true;
    used_[uid] = true;
    ArchiveValue out = ArchiveValue::record(className);
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(entry, &it);
    bool ok = it != nullptr;
    while (ok) {
      char* key = nullptr;
      plist_t child = nullptr;
      plist_dict_next_item(entry, it, &key, &child);
      if (!child) {
        std::free(key);
        break;
      }
      std::string name = key ? key : "";
      std::free(key);
      if (name.empty() || name[0] == '$') continue;  // the class and any other marker of the archive
      auto value = read(child, depth + 1);
      if (!value) ok = false;
      else out.set(name, std::move(*value));
    }
    std::free(it);
    if (!ok) return std::nullopt;
    onStack_[uid] = false;
    return out;
  }

  std::vector<plist_t> objects_;
  std::uint64_t count_;
  const std::set<std::string>& recordClasses_;
  std::vector<bool> onStack_;
  std::vector<bool> used_;
  ArchiveError error_ = ArchiveError::None;
};

}  // namespace

std::optional<Data> KeyedArchiver::archivedDataWithRootObject(const ArchiveValue& root) {
  Writer writer;
  auto rootUid = writer.add(root, 0);
  if (!rootUid) return std::nullopt;
  plist::NodeGuard archive{plist_new_dict()};
  plist_dict_set_item(archive.node, "$archiver", plist_new_string(kArchiverName));
  plist_dict_set_item(archive.node, "$version", plist_new_uint(kVersion));
  plist_t top = plist_new_dict();
  plist_dict_set_item(top, "root", plist_new_uid(*rootUid));
  plist_dict_set_item(archive.node, "$top", top);
  plist_dict_set_item(archive.node, "$objects", writer.takeObjects());
  return plist::serializeNode(archive.node, plist::Format::Binary);
}

std::optional<ArchiveValue> KeyedArchiver::unarchiveObjectWithData(const Data& data, ArchiveError* error) {
  static const std::set<std::string> none;
  return unarchiveObjectWithData(data, none, error);
}

std::optional<ArchiveValue> KeyedArchiver::unarchiveObjectWithData(const Data& data,
                                                                   const std::set<std::string>& recordClasses,
                                                                   ArchiveError* error) {
  auto refuse = [error](ArchiveError e) -> std::optional<ArchiveValue> {
    if (error) *error = e;
    return std::nullopt;
  };
  plist::NodeGuard archive{plist::parseNode(data)};
  if (!archive.node || plist_get_node_type(archive.node) != PLIST_DICT) return refuse(ArchiveError::NotAnArchive);
  plist_t version = plist_dict_get_item(archive.node, "$version");
  plist_t top = plist_dict_get_item(archive.node, "$top");
  plist_t objects = plist_dict_get_item(archive.node, "$objects");
  if (textOf(plist_dict_get_item(archive.node, "$archiver")) != kArchiverName || !version ||
      plist_get_node_type(version) != PLIST_UINT || !top || plist_get_node_type(top) != PLIST_DICT || !objects ||
      plist_get_node_type(objects) != PLIST_ARRAY || plist_array_get_size(objects) == 0)
    return refuse(ArchiveError::NotAnArchive);
  uint64_t v = 0;
  plist_get_uint_val(version, &v);
  plist_t root = plist_dict_get_item(top, "root");
  if (v != kVersion || textOf(plist_array_get_item(objects, 0)) != kNullMarker || !root)
    return refuse(ArchiveError::NotAnArchive);

  Reader reader(objects, recordClasses);
  auto value = reader.read(root, 0);
  if (!value) return refuse(reader.error() == ArchiveError::None ? ArchiveError::WrongType : reader.error());
  if (error) *error = ArchiveError::None;
  return value;
}

const char* KeyedArchiver::describe(ArchiveError error) {
  switch (error) {
    case ArchiveError::None: return "no error";
    case ArchiveError::NotAnArchive: return "not a keyed archive";
    case ArchiveError::BadReference: return "a reference outside the object table or to a shared collection";
    case ArchiveError::Cycle: return "a collection that contains itself";
    case ArchiveError::UnknownClass: return "an unknown class";
    case ArchiveError::WrongType: return "an entry of the wrong type";
    case ArchiveError::TooDeep: return "nesting too deep";
  }
  return "unknown error";
}

}  // namespace platform
