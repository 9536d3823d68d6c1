/*
 * Runs the object store against real SQLite files written by a builder. The fixture writes four
 * notes, sets the default model and opens the store as the default stack, in that order, because
 * set-up reads the model. The tests then fetch through the default context, checking filters,
 * sorting and paging, the refusal of unknown names and unusable files, and rows that are still in
 * the write-ahead log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/FileManager.h"
#include "platform/store/ObjectStoreHelper.h"
#include "testing/support/PlatformTest.h"
#include "standin/deployment/OldStoreBuilder.h"

namespace {

using namespace platform::store;

// The builder and the helper both use this model, so the tables written and the tables queried
// have the same names.
std::shared_ptr<ManagedObjectModel> sampleModel() {
  return ManagedObjectModel::create({EntityDescription(
      "Note", {{"title", AttributeType::String}, {"rank", AttributeType::Integer64}, {"tag", AttributeType::String}})});
}

class ObjectStoreTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    path = sandboxRoot() + "/Notes.sqlite";
    standin::OldStoreBuilder builder(sampleModel());
    // Rows get their keys in the order they are added. The third note has no tag, which gives the
    // null case its match, and its title contains a quote that would break a query with values
    // pasted into its text.
    builder.add("Note", {{"title", "b"}, {"rank", 2}, {"tag", "x"}})
        .add("Note", {{"title", "a"}, {"rank", 3}, {"tag", "y"}})
        .add("Note", {{"title", "it's"}, {"rank", 1}})
        .add("Note", {{"title", "d"}, {"rank", 3}, {"tag", "x"}});
    ASSERT_TRUE(builder.writeTo(path, 1));
    ObjectStoreHelper::setDefaultManagedObjectModel(sampleModel());
    ASSERT_TRUE(ObjectStoreHelper::setupCoreDataStackWithStoreAtPath(path));
  }

  // A failed fetch gives an empty list, like one that matched nothing, so tests of failure look at
  // the result itself.
  static std::vector<std::string> titles(const std::optional<std::vector<ManagedObject>>& objects) {
    std::vector<std::string> out;
    if (objects)
      for (const auto& o : *objects) out.push_back(o.valueForKey("title").get<std::string>());
    return out;
  }

  std::string path;
};

TEST_F(ObjectStoreTest, FetchesFilterSortAndPage) {
  using C = Predicate::Comparison;
  // By rank descending, "a" and "d" tie at 3 and the title puts "a" first, then come "b" with 2
  // and "it's" with 1. By title the order is a, b, d, it's, so offset 1 with limit 2 gives b and
  // d, and offset 3 without a limit gives the last one.
  struct Case {
    const char* name;
    FetchRequest request;
    std::vector<std::string> titles;
  } cases[] = {
      {"all in key order", {"Note", {}, {}, 0, 0}, {"b", "a", "it's", "d"}},
      {"sorted by two keys", {"Note", {}, {{"rank", false}, {"title", true}}, 0, 0}, {"a", "d", "b", "it's"}},
      {"a bound quote", {"Note", {{"title", C::Equal, "it's"}}, {}, 0, 0}, {"it's"}},
      {"null tag", {"Note", {{"tag", C::Equal, nullptr}}, {}, 0, 0}, {"it's"}},
      {"two predicates", {"Note", {{"tag", C::Equal, "x"}, {"rank", C::GreaterOrEqual, 3}}, {}, 0, 0}, {"d"}},
      {"offset and limit", {"Note", {}, {{"title", true}}, 1, 2}, {"b", "d"}},
      {"offset only", {"Note", {}, {{"title", true}}, 3, 0}, {"it's"}},
  };
  auto context = ObjectStoreHelper::defaultContext();
  ASSERT_TRUE(context);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(titles(context->executeFetchRequest(c.request)), c.titles);
  }
  auto one = context->executeFetchRequest({"Note", {{"title", C::Equal, "a"}}, {}, 0, 0});
  ASSERT_TRUE(one && one->size() == 1);
  EXPECT_EQ((*one)[0].valueForKey("rank"), 3);
  // A key outside the entity reads as null and does not throw.
  EXPECT_TRUE((*one)[0].valueForKey("unknown").is_null());
}

TEST_F(ObjectStoreTest, NamesOutsideTheModelAndBrokenFilesFail) {
  auto context = ObjectStoreHelper::defaultContext();
  std::string error;
  EXPECT_FALSE(context->executeFetchRequest({"Other", {}, {}, 0, 0}, &error));
  // Keys become part of the query text, so anything that is not exactly an attribute name must be
  // refused before SQL is run. The full fetch below shows the table still has its four rows.
  EXPECT_FALSE(context->executeFetchRequest({"Note", {{"title; DROP TABLE ZNOTE", {}, "a"}}, {}, 0, 0}, &error));
  EXPECT_FALSE(context->executeFetchRequest({"Note", {}, {{"rank DESC", true}}, 0, 0}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(titles(context->executeFetchRequest({"Note", {}, {}, 0, 0})).size(), 4u);

  ObjectStoreHelper::cleanUp();
  EXPECT_FALSE(ObjectStoreHelper::defaultContext());
  const std::string junk = sandboxRoot() + "/junk.sqlite";
  // SQLite opens a file without reading it, so these bytes are rejected only when set-up reads the
  // schema.
  platform::FileManager::writeAtomically(junk, std::string(4096, 'x'));
  EXPECT_FALSE(ObjectStoreHelper::setupCoreDataStackWithStoreAtPath(junk));
  EXPECT_FALSE(ObjectStoreHelper::setupCoreDataStackWithStoreAtPath(sandboxRoot() + "/none.sqlite"));
  // The failed set-up must not have left a new, empty database at the missing path.
  EXPECT_FALSE(platform::FileManager::fileExistsAtPath(sandboxRoot() + "/none.sqlite"));
}

TEST_F(ObjectStoreTest, RowsStillInTheLogAreRead) {
  const std::string logged = sandboxRoot() + "/Logged.sqlite";
  standin::OldStoreBuilder builder(sampleModel());
  builder.add("Note", {{"title", "kept"}}).add("Note", {{"title", "logged"}});
  ASSERT_TRUE(builder.writeTo(logged, 1));
  // Guards the premise: without a log file beside the store, the fetch below would pass without
  // testing anything about the log.
  ASSERT_TRUE(platform::FileManager::fileExistsAtPath(logged + "-wal"));
  // Replaces the stack opened by the fixture, so the default context below reads this store.
  ASSERT_TRUE(ObjectStoreHelper::setupCoreDataStackWithStoreAtPath(logged));
  EXPECT_EQ(titles(ObjectStoreHelper::defaultContext()->executeFetchRequest({"Note", {}, {}, 0, 0})),
            (std::vector<std::string>{"kept", "logged"}));
}

}  // namespace
