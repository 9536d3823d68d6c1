/*
 * Implements a value that is null, a scalar, data, or a collection of further values, all held in
 * one variant. Sets and dictionaries keep their contents in insertion order and have a hash index
 * beside them, and each change has to update both. The key functions reach dictionaries and
 * records alike through entries(), and the item functions treat arrays and sets alike where they
 * can. Asking the wrong kind isn't an error: the answer is null, false or empty, and a change does
 * nothing. The JSON conversions at the end are recursive and don't keep every kind.
 */
#include "platform/foundation/ArchiveValue.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/BundlePropertyList.h"

namespace platform {
namespace {
// Never destroyed, so a reference handed out stays valid even while other static objects are being
// torn down at exit.
const std::vector<ArchiveValue>& noItems() {
  static const std::vector<ArchiveValue>* empty = new std::vector<ArchiveValue>();
  return *empty;
}
const std::vector<std::string>& noKeys() {
  static const std::vector<std::string>* empty = new std::vector<std::string>();
  return *empty;
}
}  // namespace

namespace {
// Texts are looked up by hash, and anything else is compared item by item. This works only while
// `texts` holds exactly the text members of `items`.
bool hasMember(const std::vector<ArchiveValue>& items, const std::unordered_set<std::string>& texts,
               const ArchiveValue& member) {
  if (auto* t = member.asText()) return texts.count(*t) > 0;
  return std::find(items.begin(), items.end(), member) != items.end();
}
}  // namespace

// Order doesn't matter: {a, b} equals {b, a}. Members are unique, so with equal sizes it is enough
// to look in one direction.
bool ArchiveValue::Members::operator==(const Members& other) const {
  if (items.size() != other.items.size()) return false;
  for (const auto& item : items)
    if (!hasMember(other.items, other.texts, item)) return false;
  return true;
}

// Compares by key and not by position. With keys [a, b] here and [b, a] there, a is at 0 on this
// side and the other index gives 1, so values[0] is compared with values[1].
bool ArchiveValue::Entries::operator==(const Entries& other) const {
  if (keys.size() != other.keys.size()) return false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto it = other.index.find(keys[i]);
    if (it == other.index.end() || !(other.values[it->second] == values[i])) return false;
  }
  return true;
}

ArchiveValue ArchiveValue::text(std::string text) {
  ArchiveValue v;
  v.value_ = std::move(text);
  return v;
}

ArchiveValue ArchiveValue::integer(std::int64_t value) {
  ArchiveValue v;
  v.value_ = value;
  return v;
}

ArchiveValue ArchiveValue::real(double value) {
  ArchiveValue v;
  v.value_ = value;
  return v;
}

ArchiveValue ArchiveValue::boolean(bool value) {
  ArchiveValue v;
  v.value_ = value;
  return v;
}

ArchiveValue ArchiveValue::data(Data bytes) {
  ArchiveValue v;
  // Wrapped in a type of its own, which gives data its own alternative in the variant.
  v.value_ = Bytes{std::move(bytes)};
  return v;
}

ArchiveValue ArchiveValue::array(std::vector<ArchiveValue> items) {
  ArchiveValue v;
  v.value_ = Items{std::move(items)};
  return v;
}

ArchiveValue ArchiveValue::setOf(std::vector<ArchiveValue> members) {
  ArchiveValue v;
  v.value_ = Members{};
  // Goes through add(), which drops duplicates and fills the text index: a, b, a gives two
  // members, a and b.
  for (auto& m : members) v.add(std::move(m));
  return v;
}

ArchiveValue ArchiveValue::textSet(const std::vector<std::string>& members) {
  ArchiveValue v = setOf();
  for (const auto& m : members) v.add(text(m));
  return v;
}

ArchiveValue ArchiveValue::dictionary() {
  ArchiveValue v;
  v.value_ = Entries{};
  return v;
}

ArchiveValue ArchiveValue::record(std::string className) {
  ArchiveValue v;
  // The class name is stored beside the entries and isn't one of the keys, so it never appears in
  // keys() or count().
  v.value_ = Fields{std::move(className), Entries{}};
  return v;
}

const std::string* ArchiveValue::className() const {
  auto* f = std::get_if<Fields>(&value_);
  return f ? &f->className : nullptr;
}

// The one place that knows dictionaries and records share their storage. For other kinds it gives
// null, which the key functions take as nothing to do.
ArchiveValue::Entries* ArchiveValue::entries() {
  if (auto* d = std::get_if<Entries>(&value_)) return d;
  if (auto* f = std::get_if<Fields>(&value_)) return &f->entries;
  return nullptr;
}

const ArchiveValue::Entries* ArchiveValue::entries() const {
  if (auto* d = std::get_if<Entries>(&value_)) return d;
  if (auto* f = std::get_if<Fields>(&value_)) return &f->entries;
  return nullptr;
}

ArchiveValue::Kind ArchiveValue::kind() const {
  // The numbers are the positions of the alternatives in the variant's declaration, so adding or
  // reordering one there means changing this list too. Position 0 falls to the default and is
  // Null.
  switch (value_.index()) {
    case 1: return Kind::Text;
    case 2: return Kind::Integer;
    case 3: return Kind::Real;
    case 4: return Kind::Boolean;
    case 5: return Kind::Data;
    case 6: return Kind::Array;
    case 7: return Kind::Set;
    case 8: return Kind::Dictionary;
    case 9: return Kind::Record;
    default: return Kind::Null;
  }
}

const Data* ArchiveValue::asData() const {
  auto* b = std::get_if<Bytes>(&value_);
  return b ? &b->bytes : nullptr;
}

const std::vector<ArchiveValue>& ArchiveValue::items() const {
  if (auto* a = std::get_if<Items>(&value_)) return a->items;
  if (auto* s = std::get_if<Members>(&value_)) return s->items;
  // A scalar or null has no items, and the shared empty list lets callers loop without checking
  // the kind first.
  return noItems();
}

// For a set this gives the items without their text index, so changing text members through it
// would leave `texts` behind. remove() handles sets separately for that reason.
std::vector<ArchiveValue>* ArchiveValue::mutableItems() {
  if (auto* a = std::get_if<Items>(&value_)) return &a->items;
  if (auto* s = std::get_if<Members>(&value_)) return &s->items;
  return nullptr;
}

// Keys for a dictionary or record, items for an array or set, and 0 for everything else.
std::size_t ArchiveValue::count() const {
  if (auto* d = entries()) return d->keys.size();
  return items().size();
}

// False means nothing was added, either because the set already has an equal member or because
// this value isn't an array or set.
bool ArchiveValue::add(ArchiveValue item) {
  if (auto* a = std::get_if<Items>(&value_)) {
    a->items.push_back(std::move(item));
    return true;
  }
  if (auto* s = std::get_if<Members>(&value_)) {
    if (hasMember(s->items, s->texts, item)) return false;
    // Must come before the move on the next line, which leaves the item's text unspecified.
    if (auto* t = item.asText()) s->texts.insert(*t);
    s->items.push_back(std::move(item));
    return true;
  }
  return false;
}

bool ArchiveValue::contains(const ArchiveValue& member) const {
  if (auto* s = std::get_if<Members>(&value_)) return hasMember(s->items, s->texts, member);
  const auto& all = items();
  return std::find(all.begin(), all.end(), member) != all.end();
}

bool ArchiveValue::remove(const ArchiveValue& member) {
  if (auto* s = std::get_if<Members>(&value_)) {
    // Both parts have to lose the text. If it stayed in `texts`, hasMember() would go on reporting
    // it and add() would refuse to put it back.
    if (auto* t = member.asText()) s->texts.erase(*t);
    return std::erase(s->items, member) > 0;
  }
  auto* all = mutableItems();
  // Removes every equal item of an array, not just the first: [1, 2, 1] without 1 is [2].
  return all && std::erase(*all, member) > 0;
}

// Items of other kinds are skipped, so the result can be shorter than count() and its positions
// needn't match those of items().
std::vector<std::string> ArchiveValue::texts() const {
  std::vector<std::string> out;
  for (const auto& item : items())
    if (auto* t = item.asText()) out.push_back(*t);
  return out;
}

const std::vector<std::string>& ArchiveValue::keys() const {
  if (auto* d = entries()) return d->keys;
  return noKeys();
}

// The pointer leads into the value's own storage, so adding or erasing a key can make it invalid.
const ArchiveValue* ArchiveValue::find(const std::string& key) const {
  auto* d = entries();
  if (!d) return nullptr;
  auto it = d->index.find(key);
  return it == d->index.end() ? nullptr : &d->values[it->second];
}

void ArchiveValue::set(const std::string& key, ArchiveValue value) {
  auto* d = entries();
  if (!d) return;
  // Offers the next free position and learns in the same lookup whether the key exists. After a
  // and b, a new c gets position 2, while setting a again replaces values[0] and keeps its place
  // in the order.
  auto [it, added] = d->index.emplace(key, d->keys.size());
  if (!added) {
    d->values[it->second] = std::move(value);
    return;
  }
  d->keys.push_back(key);
  d->values.push_back(std::move(value));
}

bool ArchiveValue::erase(const std::string& key) {
  auto* d = entries();
  if (!d) return false;
  auto it = d->index.find(key);
  if (it == d->index.end()) return false;
  // Copied out first, because erasing the index entry invalidates the iterator.
  std::size_t at = it->second;
  d->index.erase(it);
  d->keys.erase(d->keys.begin() + static_cast<long>(at));
  d->values.erase(d->values.begin() + static_cast<long>(at));
  // Keys behind the gap have moved down by one, and their index entries must follow. With a at 0,
  // b at 1 and c at 2, erasing a leaves b at 0 and c at 1. This visits the whole index, so the
  // cost grows with the number of keys.
  for (auto& entry : d->index)
    if (entry.second > at) --entry.second;
  return true;
}

ArchiveValue ArchiveValue::fromJson(const Json& json) {
  switch (json.type()) {
    case Json::value_t::string: return text(json.get<std::string>());
    case Json::value_t::boolean: return boolean(json.get<bool>());
    case Json::value_t::number_integer: return integer(json.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
      auto u = json.get<std::uint64_t>();
      // Integers are signed here, so anything above INT64_MAX becomes a real and may lose its last
      // digits: 2^63 + 1 is kept as 2^63.
      if (u <= static_cast<std::uint64_t>(INT64_MAX)) return integer(static_cast<std::int64_t>(u));
      return real(static_cast<double>(u));
    }
    case Json::value_t::number_float: return real(json.get<double>());
    case Json::value_t::array: {
      std::vector<ArchiveValue> items;
      items.reserve(json.size());
      for (const auto& item : json) items.push_back(fromJson(item));
      return array(std::move(items));
    }
    case Json::value_t::object: {
      ArchiveValue d = dictionary();
      // Entries are added in the order the JSON object yields them, and that becomes the order of
      // keys().
      for (auto it = json.begin(); it != json.end(); ++it) d.set(it.key(), fromJson(it.value()));
      return d;
    }
    case Json::value_t::binary: {
      const auto& b = json.get_binary();
      return data(Data(b.begin(), b.end()));
    }
    default: return null();
  }
}

// Not fully reversible: data becomes base64 text, which fromJson() reads as a text, and a record
// loses its class name.
Json ArchiveValue::toJson() const {
  switch (kind()) {
    case Kind::Null: return nullptr;
    case Kind::Text: return *asText();
    case Kind::Integer: return *asInteger();
    case Kind::Real: return *asReal();
    case Kind::Boolean: return *asBoolean();
    case Kind::Data: return plist::base64Encode(*asData());
    case Kind::Array:
    case Kind::Set: {
      Json out = Json::array();
      for (const auto& item : items()) out.push_back(item.toJson());
      return out;
    }
    case Kind::Dictionary:
    case Kind::Record: {
      // The keys are unique already: they are appended without the object's
      // own (linear) search for an equal key.
      Json::object_t out;
      // Can't be null here, since both kinds of this case have entries.
      const auto& d = *entries();
      out.reserve(d.keys.size());
      for (std::size_t i = 0; i < d.keys.size(); ++i)
        out.Json::object_t::Container::emplace_back(d.keys[i], d.values[i].toJson());
      return Json(std::move(out));
    }
  }
  return nullptr;
}

}  // namespace platform
