/*
 * Checks that ArchiveValue trees survive being archived as binary property lists, and that bad
 * input is refused as a whole with an ArchiveError giving the reason. An archive keeps its values
 * in one table, "$objects", whose entries refer to one another by index, while "$top" points to
 * the root. Good archives come from the archiver itself; damaged ones are put together node by
 * node with the plist library. Record tests also pass the class names the reader accepts, and a
 * smaller group covers plain property lists and the value type on its own.
 */
#include "platform/foundation/KeyedArchiver.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <functional>

#include "platform/foundation/ArchivePropertyList.h"
#include "platform/foundation/BundlePropertyList.h"

namespace platform {
namespace {

using Kind = ArchiveValue::Kind;

// Builds the tree that several tests share. The order in which the four root keys are set matters,
// because one test expects to read them back as "views", "ids", "list", "empty".
ArchiveValue sample() {
  ArchiveValue views = ArchiveValue::dictionary();
  views.set("home", ArchiveValue::text("HomeViewController.home.showWith:.push"));
  views.set("中文", ArchiveValue::text("值"));
  ArchiveValue root = ArchiveValue::dictionary();
  root.set("views", views);
  root.set("ids", ArchiveValue::textSet({"m1", "m2", "m3"}));
  // The integer is -(2^53 + 1), which a double cannot hold exactly, so a detour through floating
  // point would change it. The data holds zero bytes and 255, which text handling could cut short
  // or alter.
  root.set("list", ArchiveValue::array({ArchiveValue::integer(-9007199254740993), ArchiveValue::real(0.1),
                                        ArchiveValue::boolean(true), ArchiveValue::null(),
                                        ArchiveValue::data({0, 1, 0, 255}), ArchiveValue::text("")}));
  root.set("empty", ArchiveValue::dictionary());
  return root;
}

TEST(KeyedArchiverTest, EveryKindSurvivesTheRoundTrip) {
  const ArchiveValue cases[] = {
      sample(),
      ArchiveValue::null(),
      ArchiveValue::text("$null"),  // a text, not the null entry
      ArchiveValue::integer(INT64_MIN),
      ArchiveValue::boolean(false),
      ArchiveValue::data({}),
      ArchiveValue::setOf(),
      ArchiveValue::array({ArchiveValue::array({ArchiveValue::textSet({"a"})})}),
  };
  for (const auto& value : cases) {
    auto bytes = KeyedArchiver::archivedDataWithRootObject(value);
    ASSERT_TRUE(bytes.has_value()) << value.toJson().dump();
    // The size is asserted first because the next line reads eight bytes without a check of its
    // own.
    ASSERT_GE(bytes->size(), 8u);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");
    // Starts as an error so that the later comparison with None proves a successful read clears
    // it.
    ArchiveError error = ArchiveError::WrongType;
    auto back = KeyedArchiver::unarchiveObjectWithData(*bytes, &error);
    ASSERT_TRUE(back.has_value()) << KeyedArchiver::describe(error);
    EXPECT_EQ(error, ArchiveError::None);
    EXPECT_TRUE(*back == value) << back->toJson().dump() << " vs " << value.toJson().dump();
    // Checked apart from equality, so the test does not lean on the comparison operator to tell
    // kinds apart.
    EXPECT_EQ(back->kind(), value.kind());
  }
}

TEST(KeyedArchiverTest, KeepsOrderAndKindsInside) {
  auto back = KeyedArchiver::unarchiveObjectWithData(*KeyedArchiver::archivedDataWithRootObject(sample()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->keys(), (std::vector<std::string>{"views", "ids", "list", "empty"}));
  EXPECT_EQ(back->find("ids")->kind(), Kind::Set);
  EXPECT_EQ(back->find("ids")->texts(), (std::vector<std::string>{"m1", "m2", "m3"}));
  const auto& list = back->find("list")->items();
  // Stops the test before the indexing below if the list came back short.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0].kind(), Kind::Integer);
  EXPECT_EQ(list[1].kind(), Kind::Real);
  EXPECT_EQ(list[2].kind(), Kind::Boolean);
  EXPECT_EQ(list[3].kind(), Kind::Null);
  EXPECT_EQ(list[4].kind(), Kind::Data);
}

TEST(KeyedArchiverTest, RefusesWhatCannotBeArchived) {
  // The explicit length of 3 keeps the zero byte; built from the bare literal, the text would end
  // at "a".
  ArchiveValue nulInText = ArchiveValue::text(std::string("a\0b", 3));
  ArchiveValue nulInKey = ArchiveValue::dictionary();
  nulInKey.set(std::string("k\0", 2), ArchiveValue::integer(1));
  ArchiveValue deep = ArchiveValue::array();
  // Wraps the empty array kMaxDepth + 2 times, giving kMaxDepth + 3 nested arrays, which is past
  // the limit whether or not the outermost one is counted.
  for (int i = 0; i < KeyedArchiver::kMaxDepth + 2; ++i) deep = ArchiveValue::array({deep});
  for (const auto& value : {nulInText, nulInKey, deep})
    EXPECT_FALSE(KeyedArchiver::archivedDataWithRootObject(value).has_value());
}

// Damaged archives, built by hand as property lists with the archive's layout.
class DamagedArchiveTest : public ::testing::Test {
 protected:
  // An archive whose object table is made by `fill` (entry 0 "$null" is added)
  // and whose root refers to `root`.
  static Data archive(const std::function<void(plist_t objects)>& fill, std::uint64_t root = 1,
                      const char* archiver = "KeyedArchiver") {
    // Table indexes count from "$null" at 0, so the first entry added by the callback is 1, which
    // is also the default root. A root beyond the entries added, or another archiver name, makes
    // an archive that is well formed as a property list but wrong as an archive.
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "$archiver", plist_new_string(archiver));
    plist_dict_set_item(dict, "$version", plist_new_uint(1));
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", plist_new_uid(root));
    plist_dict_set_item(dict, "$top", top);
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    fill(objects);
    plist_dict_set_item(dict, "$objects", objects);
    auto bytes = plist::serializeNode(dict, plist::Format::Binary);
    // Setting or appending a node hands it to its container, so this one call frees the whole
    // tree. Nodes made in the callbacks must therefore be appended and not freed there.
    plist_free(dict);
    return *bytes;
  }

  // Items and keys are table indexes, not values. Leaving out the keys omits the "keys" entry
  // altogether, while an empty vector writes an empty list, and the dictionary case with too few
  // keys needs the latter.
  static plist_t collection(std::uint64_t classUid, std::vector<std::uint64_t> items,
                            std::optional<std::vector<std::uint64_t>> keys = std::nullopt) {
    plist_t entry = plist_new_dict();
    plist_dict_set_item(entry, "$class", plist_new_uid(classUid));
    plist_t objects = plist_new_array();
    for (auto uid : items) plist_array_append_item(objects, plist_new_uid(uid));
    plist_dict_set_item(entry, "objects", objects);
    if (keys) {
      plist_t k = plist_new_array();
      for (auto uid : *keys) plist_array_append_item(k, plist_new_uid(uid));
      plist_dict_set_item(entry, "keys", k);
    }
    return entry;
  }

  // Makes the table entry that gives a class its name; collections and records point to it by
  // index through "$class".
  static plist_t classEntry(const char* name) {
    plist_t entry = plist_new_dict();
    plist_dict_set_item(entry, "$classname", plist_new_string(name));
    return entry;
  }
};

// The cases differ in one fault apiece, so the expected error can be traced to it. Index numbers
// in the callbacks follow the order of the append calls, starting at 1, and must be adjusted when
// an entry is added or moved.
TEST_F(DamagedArchiveTest, EachFaultRefusesTheWholeArchive) {
  struct Case {
    const char* name;
    Data bytes;
    ArchiveError expected;
  };
  const Case cases[] = {
      {"not a property list", dataFromString("garbage that is no plist"), ArchiveError::NotAnArchive},
      {"someone else's archiver", archive([](plist_t o) { plist_array_append_item(o, plist_new_string("x")); }, 1, "Other"),
       ArchiveError::NotAnArchive},
      {"root outside the table", archive([](plist_t o) { plist_array_append_item(o, plist_new_string("x")); }, 9),
       ArchiveError::BadReference},
      {"item outside the table",
       archive([](plist_t o) {
         // The table ends at index 2, so the item's reference to 7 leads nowhere.
         plist_array_append_item(o, collection(2, {7}));
         plist_array_append_item(o, classEntry("Array"));
       }),
       ArchiveError::BadReference},
      {"array containing itself",
       archive([](plist_t o) {
         // Entry 1 lists index 1 as its item; following it without a check would recurse without
         // end.
         plist_array_append_item(o, collection(2, {1}));
         plist_array_append_item(o, classEntry("Array"));
       }),
       ArchiveError::Cycle},
      {"two arrays containing each other",
       archive([](plist_t o) {
         // The loop runs 1 to 2 and back to 1, so comparing an entry only with its direct parent
         // would not find it. Both take their class from entry 3.
         plist_array_append_item(o, collection(3, {2}));
         plist_array_append_item(o, collection(3, {1}));
         plist_array_append_item(o, classEntry("Array"));
       }),
       ArchiveError::Cycle},
      {"one array referenced twice",
       archive([](plist_t o) {
         // There is no loop here, yet the second reference to entry 2 is refused. If shared
         // collections were followed, a chain of 30 entries that each name the next one twice
         // would unfold into about a billion values.
         plist_array_append_item(o, collection(3, {2, 2}));
         plist_array_append_item(o, collection(3, {}));
         plist_array_append_item(o, classEntry("Array"));
       }),
       ArchiveError::BadReference},
      {"unknown class",
       archive([](plist_t o) {
         // The entry is well formed and only its class name is strange to the reader.
         plist_array_append_item(o, collection(2, {}));
         plist_array_append_item(o, classEntry("Launcher"));
       }),
       ArchiveError::UnknownClass},
      {"dictionary key that is no text",
       archive([](plist_t o) {
         // Key and value both point to the integer 5. It would do as a value, but a key has to be
         // text.
         plist_array_append_item(o, collection(3, {2}, std::vector<std::uint64_t>{2}));
         plist_array_append_item(o, plist_new_uint(5));
         plist_array_append_item(o, classEntry("Dictionary"));
       }),
       ArchiveError::WrongType},
      {"dictionary with fewer keys than values",
       archive([](plist_t o) {
         // One value and an empty key list: the two lists are paired by position, so their lengths
         // must agree.
         plist_array_append_item(o, collection(3, {2}, std::vector<std::uint64_t>{}));
         plist_array_append_item(o, plist_new_string("v"));
         plist_array_append_item(o, classEntry("Dictionary"));
       }),
       ArchiveError::WrongType},
      {"class entry used as a value",
       archive([](plist_t o) { plist_array_append_item(o, classEntry("Array")); }),
       ArchiveError::WrongType},
      {"date where a value is expected", archive([](plist_t o) { plist_array_append_item(o, plist::newDate(1e9)); }),
       ArchiveError::WrongType},
  };
  for (const auto& c : cases) {
    // Starts as None, so a refusal that forgot to report its reason would fail the comparison.
    ArchiveError error = ArchiveError::None;
    EXPECT_FALSE(KeyedArchiver::unarchiveObjectWithData(c.bytes, &error).has_value()) << c.name;
    EXPECT_EQ(error, c.expected) << c.name << ": " << KeyedArchiver::describe(error);
  }
}

TEST_F(DamagedArchiveTest, TruncatedArchivesNeverDecode) {
  Data whole = *KeyedArchiver::archivedDataWithRootObject(sample());
  // Starts at 0, so empty input is covered, and stops short of the full size, so the intact
  // archive is not among the cuts.
  for (std::size_t length = 0; length < whole.size(); length += 7) {
    Data cut(whole.begin(), whole.begin() + static_cast<long>(length));
    EXPECT_FALSE(KeyedArchiver::unarchiveObjectWithData(cut).has_value()) << length;
  }
}

TEST(ArchivePropertyListTest, DataStaysDataInAPlainPropertyList) {
  ArchiveValue file = ArchiveValue::dictionary();
  file.set("blob", ArchiveValue::data({9, 0, 8}));
  file.set("flag", ArchiveValue::boolean(true));
  for (auto format : {plist::Format::Xml, plist::Format::Binary}) {
    // Runs for both formats, since XML carries data as encoded text and binary carries it as
    // bytes; either way it must come back as data.
    auto back = plist::parseArchiveValue(*plist::serializeArchiveValue(file, format));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == file);
  }
  ArchiveValue withNull = ArchiveValue::dictionary();
  withNull.set("n", ArchiveValue::null());
  // The archive form points to its "$null" entry for a null. The plain form refuses the whole
  // dictionary instead of silently leaving the key out.
  EXPECT_FALSE(plist::serializeArchiveValue(withNull).has_value());
}

TEST(ArchiveValueTest, SetsKeepEachMemberOnceAndCompareWithoutOrder) {
  ArchiveValue s = ArchiveValue::textSet({"a", "b", "a"});
  EXPECT_EQ(s.count(), 2u);
  // The result tells whether the set grew, so adding a member it already holds gives false.
  EXPECT_FALSE(s.add(ArchiveValue::text("b")));
  EXPECT_TRUE(s == ArchiveValue::textSet({"b", "a"}));
  // The kind takes part in equality: an array with the same texts is not equal to the set.
  EXPECT_FALSE(s == ArchiveValue::array({ArchiveValue::text("a"), ArchiveValue::text("b")}));
  EXPECT_TRUE(s.remove(ArchiveValue::text("a")));
  EXPECT_EQ(s.texts(), std::vector<std::string>{"b"});

  ArchiveValue d = ArchiveValue::fromJson(Json::parse(R"({"x":1,"y":{"z":[1.5,"t",null]}})"));
  EXPECT_EQ(d.toJson().dump(), R"({"x":1,"y":{"z":[1.5,"t",null]}})");
  // Replacing a value keeps the key's place, so "x" still comes before "y".
  d.set("x", ArchiveValue::text("replaced"));
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(d.erase("x"));
  // An absent key gives a null pointer, which callers must test before they follow it.
  EXPECT_EQ(d.find("x"), nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Puts one record inside an array field of another, so reading it back takes two class names,
// "App" and "Picture".
ArchiveValue appRecord(const std::string& id) {
  ArchiveValue picture = ArchiveValue::record("Picture");
  picture.set("_imgUrl", ArchiveValue::text("logo.png"));
  ArchiveValue app = ArchiveValue::record("App");
  app.set("_appId", ArchiveValue::text(id));
  app.set("_isSeleted", ArchiveValue::integer(0));
  app.set("_imgs", ArchiveValue::array({picture}));
  return app;
}

TEST(KeyedArchiverRecordTest, RecordsRoundTripForTheClassesTheReaderNames) {
  ArchiveValue root = ArchiveValue::array({appRecord("a1"), appRecord("a2")});
  auto bytes = KeyedArchiver::archivedDataWithRootObject(root);
  ASSERT_TRUE(bytes);
  ArchiveError error = ArchiveError::None;
  auto back = KeyedArchiver::unarchiveObjectWithData(*bytes, {"App", "Picture"}, &error);
  ASSERT_TRUE(back) << KeyedArchiver::describe(error);
  EXPECT_TRUE(*back == root);
  const ArchiveValue& first = back->items()[0];
  EXPECT_EQ(first.kind(), ArchiveValue::Kind::Record);
  EXPECT_EQ(*first.className(), "App");
  EXPECT_EQ(*first.find("_appId")->asText(), "a1");
  EXPECT_EQ(*first.find("_imgs")->items()[0].className(), "Picture");

  // A class the reader does not name refuses the archive.
  for (const std::set<std::string>& allowed : {std::set<std::string>{}, std::set<std::string>{"App"}}) {
    // Naming "App" alone is not enough, because the nested "Picture" record is checked too and one
    // unnamed class refuses the whole archive.
    EXPECT_FALSE(KeyedArchiver::unarchiveObjectWithData(*bytes, allowed, &error));
    EXPECT_EQ(error, ArchiveError::UnknownClass);
  }
}

TEST(KeyedArchiverRecordTest, RecordsThatCouldPassForTheArchivesOwnEntriesAreNotWritten) {
  ArchiveValue dollarKey = ArchiveValue::record("App");
  // A record's fields sit in the same table entry as its "$class" reference, so a field of that
  // name would take the reference's place. The class name "Array" would likewise be read back as a
  // collection.
  dollarKey.set("$class", ArchiveValue::text("x"));
  for (const auto& value : {ArchiveValue::record(""), ArchiveValue::record("Array"), ArchiveValue::record("$top"),
                            dollarKey})
    EXPECT_FALSE(KeyedArchiver::archivedDataWithRootObject(value).has_value());
}

TEST_F(DamagedArchiveTest, ARecordThatContainsItselfOrHasAFieldOfTheWrongKindIsRefused) {
  auto selfRef = archive([](plist_t o) {
    plist_t entry = plist_new_dict();
    plist_dict_set_item(entry, "$class", plist_new_uid(2));
    // The field points to index 1, the record's own entry. "App" is named to the reader below, so
    // the refusal comes from the loop and not from the class.
    plist_dict_set_item(entry, "_self", plist_new_uid(1));
    plist_array_append_item(o, entry);
    plist_array_append_item(o, classEntry("App"));
  });
  ArchiveError error = ArchiveError::None;
  EXPECT_FALSE(KeyedArchiver::unarchiveObjectWithData(selfRef, {"App"}, &error));
  EXPECT_EQ(error, ArchiveError::Cycle);

  auto inlineValue = archive([](plist_t o) {
    plist_t entry = plist_new_dict();
    plist_dict_set_item(entry, "$class", plist_new_uid(2));
    // A field has to hold an index into the table. The text itself would be a fine value, but
    // written in place it is refused.
    plist_dict_set_item(entry, "_appId", plist_new_string("not a reference"));
    plist_array_append_item(o, entry);
    plist_array_append_item(o, classEntry("App"));
  });
  EXPECT_FALSE(KeyedArchiver::unarchiveObjectWithData(inlineValue, {"App"}, &error));
  EXPECT_EQ(error, ArchiveError::WrongType);
}

}  // namespace
}  // namespace platform
