// Damaged or hostile property lists never crash a reader: nesting far past
// what a stack holds, NUL characters where libplist asserts, binary lists
// whose shared objects would multiply, cycles and broken tables. Each is
// refused (or, for a NUL inside a binary text, read with its length) by every
// reader: the plain reader, the archive-value reader, the keyed archiver and
// the user-defaults store, which keeps the file aside and starts empty.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/ArchivePropertyList.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

using namespace std::string_literals;

Data bytesOf(const std::string& text) { return Data(text.begin(), text.end()); }

std::string xml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

std::string nested(int depth, const std::string& open, const std::string& close, const std::string& inner) {
  std::string out;
  out.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + inner.size());
  for (int i = 0; i < depth; ++i) out += open;
  out += inner;
  for (int i = 0; i < depth; ++i) out += close;
  return out;
}

// A binary list from raw objects (each its marker and contents, references
// 2 bytes wide), with its offset table and trailer.
Data binary(const std::vector<Data>& objects, std::uint64_t top = 0) {
  Data out = bytesOf("bplist00");
  std::vector<std::uint64_t> offsets;
  for (const Data& o : objects) {
    offsets.push_back(out.size());
    for (std::uint8_t b : o) out.push_back(b);
  }
  const std::uint64_t table = out.size();
  for (std::uint64_t at : offsets)
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(at >> (8 * k)));
  Data trailer(32, 0);
  trailer[6] = 4;  // offset size
  trailer[7] = 2;  // reference size
  auto put = [&](int at, std::uint64_t v) {
    for (int k = 0; k < 8; ++k) trailer[at + k] = static_cast<std::uint8_t>(v >> (8 * (7 - k)));
  };
  put(8, objects.size());
  put(16, top);
  put(24, table);
  out.insert(out.end(), trailer.begin(), trailer.end());
  return out;
}
Data ref(std::uint16_t r) { return {static_cast<std::uint8_t>(r >> 8), static_cast<std::uint8_t>(r)}; }
Data array(const std::vector<std::uint16_t>& refs) {
  Data o;
  if (refs.size() < 15) {
    o.push_back(static_cast<std::uint8_t>(0xa0 | refs.size()));
  } else {
    o = {0xaf, 0x11, static_cast<std::uint8_t>(refs.size() >> 8), static_cast<std::uint8_t>(refs.size())};
  }
  for (auto r : refs)
    for (std::uint8_t b : ref(r)) o.push_back(b);
  return o;
}
Data ascii(const std::string& text) {
  Data o{static_cast<std::uint8_t>(0x50 | text.size())};
  for (char c : text) o.push_back(static_cast<std::uint8_t>(c));
  return o;
}
Data dict1(std::uint16_t key, std::uint16_t value) {
  Data o{0xd1};
  for (auto r : {key, value})
    for (std::uint8_t b : ref(r)) o.push_back(b);
  return o;
}

// Arrays nested `depth` deep in a binary list.
Data deepBinary(int depth) {
  std::vector<Data> objects;
  for (int i = 0; i < depth; ++i) objects.push_back(i + 1 < depth ? array({static_cast<std::uint16_t>(i + 1)}) : array({}));
  return binary(objects);
}
// Each array holds the next twice: 2^levels objects by reference from a few bytes.
Data sharedBinary(int levels) {
  std::vector<Data> objects;
  for (int i = 0; i < levels; ++i) {
    auto next = static_cast<std::uint16_t>(i + 1);
    objects.push_back(i + 1 < levels ? array({next, next}) : ascii("leaf"));
  }
  return binary(objects);
}

struct Damage {
  const char* name;
  Data bytes;
};

std::vector<Damage> damages() {
  return {
      {"XML arrays 30000 deep", bytesOf(xml(nested(30000, "<array>", "</array>", "")))},
      {"XML dictionaries 600 deep", bytesOf(xml(nested(600, "<dict><key>k</key>", "</dict>", "<string>x</string>")))},
      {"XML NUL in a key", bytesOf(xml("<dict><key>a\0b</key><string>v</string></dict>"s))},
      {"XML NUL in a text", bytesOf(xml("<dict><key>k</key><string>a\0b</string></dict>"s))},
      {"binary arrays 30000 deep", deepBinary(30000)},
      {"binary NUL in a key", binary({dict1(1, 2), ascii(std::string("a\0b", 3)), ascii("v")})},
      {"binary shared objects 2^40", sharedBinary(40)},
      {"binary cycle", binary({array({1}), array({0})})},
      {"binary reference out of range", binary({array({7})})},
      {"binary key reference out of range", binary({dict1(9, 0)})},
      {"binary trailer too short", bytesOf("bplist00\x01\x02")},
  };
}

class DamagedPropertyListTest : public testing::PlatformTest {};

TEST_F(DamagedPropertyListTest, EveryReaderRefusesWhatWouldCrashOrMultiply) {
  for (const Damage& d : damages()) {
    SCOPED_TRACE(d.name);
    EXPECT_FALSE(plist::limitBrokenBy(d.bytes).empty());
    EXPECT_FALSE(plist::parse(d.bytes).has_value());
    EXPECT_FALSE(plist::parseArchiveValue(d.bytes).has_value());
    EXPECT_FALSE(KeyedArchiver::unarchiveObjectWithData(d.bytes).has_value());
    const std::string path = sandboxRoot() + "/damaged.plist";
    ASSERT_TRUE(FileManager::writeAtomically(path, d.bytes));
    FileStatus error;
    EXPECT_FALSE(plist::readArchiveValueFile(path, &error).has_value());
    EXPECT_FALSE(error.ok);
  }
}

TEST_F(DamagedPropertyListTest, WhatHonestWritersMakeStillReads) {
  // Nesting up to the limit, shared leaves (as writers share equal texts),
  // and a NUL inside a binary text, which reads without a crash.
  EXPECT_TRUE(plist::parse(bytesOf(xml(nested(plist::kMaxNestingDepth, "<array>", "</array>", "")))).has_value());
  EXPECT_TRUE(plist::parse(deepBinary(plist::kMaxNestingDepth)).has_value());
  EXPECT_FALSE(plist::parse(deepBinary(plist::kMaxNestingDepth + 1)).has_value());
  EXPECT_TRUE(plist::parse(bytesOf(xml("<array><!-- <array> --><string><![CDATA[<array>]]></string><dict/></array>"))).has_value());
  auto shared = plist::parseArchiveValue(binary({array({1, 1, 1}), ascii("same")}));
  ASSERT_TRUE(shared.has_value());
  EXPECT_EQ(shared->items().size(), 3u);
  auto withNul = plist::parseArchiveValue(binary({dict1(1, 2), ascii("k"), ascii(std::string("a\0b", 3))}));
  ASSERT_TRUE(withNul.has_value());
  ASSERT_NE(withNul->find("k"), nullptr);
  EXPECT_EQ(withNul->find("k")->asText()->substr(0, 1), "a");
  // What this platform writes reads back.
  auto archived = KeyedArchiver::archivedDataWithRootObject(ArchiveValue::fromJson(Json{{"a", Json::array({1, "x"})}}));
  ASSERT_TRUE(archived.has_value());
  EXPECT_TRUE(KeyedArchiver::unarchiveObjectWithData(*archived).has_value());
}

TEST_F(DamagedPropertyListTest, ADamagedPreferencesFileIsKeptAsideAndTheStoreStartsEmpty) {
  for (const Damage& d : damages()) {
    SCOPED_TRACE(d.name);
    auto store = UserDefaults::standard();
    store->setString("before", "k");
    ASSERT_TRUE(FileManager::writeAtomically(store->filePath(), d.bytes));
    store->reloadFromDisk();
    EXPECT_FALSE(store->objectForKey("k").has_value());
    EXPECT_EQ(FileManager::contentsAtPath(store->filePath() + ".damaged"), d.bytes);
    store->setString("after", "k");
    store->reloadFromDisk();
    EXPECT_EQ(store->stringForKey("k").value_or(""), "after");
  }
}

}  // namespace
}  // namespace platform
