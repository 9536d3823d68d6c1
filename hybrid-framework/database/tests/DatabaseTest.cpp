/*
 * Runs KVInterface_Database against real SQLite files in the test sandbox and checks what callers
 * can rely on: results, bound values, kept statements, transactions, closing and the data source
 * built from JSON. Most tests get their database from withTable, which builds on openDatabase,
 * then write through executeUpdate and read back through executeQuery. A query hands back a result
 * set already standing on its first row, or null, so tests assert non-null before they read.
 * Result sets share the connection, so a live one can block a later change to its table.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/database/KVInterface_Database.h"
#include "testing/support/PlatformTest.h"

namespace {

// The default file name is the same for every test, and withTable creates t without IF NOT EXISTS,
// so its first call needs a sandbox that holds no earlier t.
class DatabaseTest : public platform::testing::PlatformTest {
 protected:
  std::string folder() const { return sandboxRoot() + "/Documents/db"; }

  // The check is EXPECT and not ASSERT because ASSERT returns void and cannot be used in a
  // function with a result. After a failed open the test therefore goes on with a closed database.
  std::shared_ptr<KVInterface_Database> openDatabase(const std::string& name = "/test.sqlite") {
    auto db = KVInterface_Database::initWithPath(folder(), name);
    EXPECT_TRUE(db->open());
    return db;
  }

  // Table t(id integer, name text, amount double).
  std::shared_ptr<KVInterface_Database> withTable() {
    auto db = openDatabase();
    EXPECT_TRUE(db->executeUpdate("CREATE TABLE t (id integer, name text, amount double)"));
    return db;
  }

  // count(*) yields a row even for an empty table, so 0 means no rows while -1 means the query
  // itself failed. The result set ends with this function and does not hold the table afterwards.
  static int count(KVInterface_Database& db) {
    auto rows = db.executeQuery("SELECT count(*) FROM t");
    return rows ? rows->getIntValue(0) : -1;
  }
};

TEST_F(DatabaseTest, QueryGivesNothingForNoRowsAndStandsOnTheFirstRowOtherwise) {
  auto db = withTable();
  // An empty table and a missing table both give null, so a caller cannot tell them apart from the
  // result alone.
  EXPECT_EQ(db->executeQuery("SELECT * FROM t"), nullptr);
  EXPECT_EQ(db->executeQuery("SELECT * FROM missing_table"), nullptr);

  ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id, name) VALUES (1, 'a')"));
  ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id, name) VALUES (2, 'b')"));
  auto rows = db->executeQuery("SELECT id, name FROM t ORDER BY id");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->getRowCount(), 2);
  // No next() is needed before the first read. The single next() below moves to row 2, whose name
  // is "b", and the one after it finds no more rows.
  EXPECT_EQ(rows->getIntValue(0), 1);
  EXPECT_EQ(rows->getColumnCount(), 2);
  EXPECT_EQ(rows->getColumnIndexByKey("name"), 1);
  // The lookup by key is case-sensitive, although SQL itself treats name and NAME as the same
  // column.
  EXPECT_EQ(rows->getColumnIndexByKey("NAME"), -1);
  EXPECT_TRUE(rows->next());
  EXPECT_EQ(rows->getStringValue(1), "b");
  EXPECT_FALSE(rows->next());
}

TEST_F(DatabaseTest, BoundTextsRoundTripUnchanged) {
  auto db = withTable();
  // Each text is different, so the lookup by name below can match only the row just stored. The
  // length 10 keeps the zero byte and what follows; without it the string would end after "nul".
  const std::vector<std::string> texts = {
      "O'Brien",
      "it's ''quoted''",
      "'); DROP TABLE t; --",
      "保单 '张三' 的签名",
      "",
      std::string("nul\0inside", 10),
      "\xEF\xBB\xBF leading U+FEFF",
      "\xEF\xBF\xBE leading U+FFFE",
      "表情 \xF0\x9F\x98\x80 in two units",
      std::string(40000, 'L') + "保",  // past the kept conversion area
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id, name) VALUES (?, ?)", {static_cast<int>(i), texts[i]}));
    // The text is bound a second time as a search value, so storing, comparing and reading back
    // must all agree on it. The id shows that the matching row is the one from this round.
    auto rows = db->executeQuery("SELECT name, id FROM t WHERE name = ?", {texts[i]});
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->getStringValue(0), texts[i]);
    EXPECT_EQ(rows->getIntValue(1), static_cast<int>(i));
  }
  // The text holding DROP TABLE was stored as a plain value: the table is still there, with one
  // row for each text.
  EXPECT_TRUE(db->isTableExists("t"));
  EXPECT_EQ(count(*db), static_cast<int>(texts.size()));
}

TEST_F(DatabaseTest, BoundNumbersAndNullKeepTheirValues) {
  auto db = withTable();
  // One call mixes an integer, a null and a double. The reads below compare doubles with exact
  // equality, so a value that went through rounded decimal text would fail.
  ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id, name, amount) VALUES (?, ?, ?)", {7, nullptr, 0.1}));
  ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id, name, amount) VALUES (?, ?, ?)", {8, "x", -12345.678901234}));
  auto rows = db->executeQuery("SELECT amount, name, typeof(amount) FROM t WHERE id = ?", {7});
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->getDoubleValue(0), 0.1);
  EXPECT_EQ(rows->getStringValue(1), "");  // NULL reads as an empty text
  EXPECT_EQ(rows->getStringValue(2), "real");
  // Of the two amounts, 0.1 is not below 0 and -12345.678901234 is, so only row 8 comes back.
  rows = db->executeQuery("SELECT amount FROM t WHERE amount < ?", {0});
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->getDoubleValue(0), -12345.678901234);

  ASSERT_TRUE(db->executeUpdate("CREATE TABLE big (v integer)"));
  // This is 2^53 + 1, which a double cannot hold: it would round to 9007199254740992. The equal
  // value read back shows that the integer never passes through a double.
  ASSERT_TRUE(db->executeUpdate("INSERT INTO big VALUES (?)", {9007199254740993LL}));
  rows = db->executeQuery("SELECT v FROM big");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->getInt64Value(0), 9007199254740993LL);
}

TEST_F(DatabaseTest, ABadStatementOrValueChangesNothing) {
  auto db = withTable();
  // The byte 0xFF does not occur in UTF-8, so the whole insert is refused, although the id before
  // it is fine.
  EXPECT_FALSE(db->executeUpdate("INSERT INTO t (id, name) VALUES (?, ?)", {1, std::string("\xff\xfe bad")}));
  EXPECT_FALSE(db->executeUpdate("INSERT INTO nowhere VALUES (?)", {1}));
  EXPECT_FALSE(db->executeUpdate("NOT SQL"));
  // 0xC3 starts a two-byte sequence that never ends here. A value that cannot be bound gives null,
  // just as a query without rows does.
  EXPECT_EQ(db->executeQuery("SELECT * FROM t WHERE name = ?", {std::string("\xc3")}), nullptr);
  EXPECT_EQ(count(*db), 0);
}

TEST_F(DatabaseTest, OpenCloseAndReopen) {
  // initWithPath alone does not open the database. Until open() is called, each call below reports
  // failure by its return value: false, or null for a query.
  auto never = KVInterface_Database::initWithPath(folder(), "/never.sqlite");
  EXPECT_FALSE(never->close());
  EXPECT_FALSE(never->executeUpdate("CREATE TABLE x (a)"));
  EXPECT_EQ(never->executeQuery("SELECT 1"), nullptr);
  EXPECT_FALSE(never->beginTransaction());

  auto db = withTable();
  ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id) VALUES (1)"));
  EXPECT_TRUE(db->close());
  EXPECT_FALSE(db->close());
  // The table is still in the file, but a closed database answers false.
  EXPECT_FALSE(db->isTableExists("t"));
  // The same object can be opened again after a close, and the row inserted outside any
  // transaction is still there.
  ASSERT_TRUE(db->open());
  EXPECT_EQ(count(*db), 1);
  // The file carries the version table with version 0.
  auto version = db->executeQuery("SELECT version FROM kv_db_info_t WHERE id = 0");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->getIntValue(0), 0);
}

// A statement with bound values stays compiled for its next run: it takes
// each run's values, follows the table when it is made again with other
// columns, fails like a fresh one after a constraint, and goes with a close.
TEST_F(DatabaseTest, AKeptStatementRunsAgainWithNewValues) {
  auto db = withTable();
  // The same text serves all the inserts below, so one kept statement goes through the dropped
  // table, the new columns, the constraint failure and the close.
  const std::string insert = "INSERT INTO t (id, name) VALUES (?, ?)";
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(db->executeUpdate(insert, {i, "n" + std::to_string(i)}));
  auto rows = db->executeQuery("SELECT group_concat(id || name, ',') FROM t");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->getStringValue(0), "1n1,2n2,3n3");
  rows.reset();  // an open result set would hold the table

  ASSERT_TRUE(db->executeUpdate("DROP TABLE t"));
  // With t gone this insert must fail even though the statement ran before. Its id 4 is missing
  // from the later results.
  EXPECT_FALSE(db->executeUpdate(insert, {4, "n4"}));
  // The columns now stand in the opposite order. The insert names them, so 5 must still reach id
  // and "n5" name, giving "5n5"; values stored by the old positions would give "n55".
  ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (name text, id integer UNIQUE)"));
  ASSERT_TRUE(db->executeUpdate(insert, {5, "n5"}));
  EXPECT_FALSE(db->executeUpdate(insert, {5, "again"}));  // the unique id
  // The failed insert must leave nothing behind in the statement, so the next run with a free id
  // succeeds.
  ASSERT_TRUE(db->executeUpdate(insert, {6, "n6"}));
  rows = db->executeQuery("SELECT group_concat(id || name, ',') FROM t");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->getStringValue(0), "5n5,6n6");
  rows.reset();

  EXPECT_TRUE(db->close());  // no statement keeps the file open
  ASSERT_TRUE(db->open());
  ASSERT_TRUE(db->executeUpdate(insert, {7, "n7"}));
  // Rows 5 and 6 from before the close and row 7 from after it.
  EXPECT_EQ(count(*db), 3);
}

// A kept statement's texts are read from a conversion area that the next run
// overwrites: each run stores its own texts, and a run with fewer values than
// marks binds NULL for the rest, not what an earlier run left.
TEST_F(DatabaseTest, EachRunOfAKeptStatementStoresItsOwnTexts) {
  auto db = openDatabase();
  ASSERT_TRUE(db->executeUpdate("CREATE TABLE w (a text, b text, c text)"));
  const std::string insert = "INSERT INTO w (a, b, c) VALUES (?, ?, ?)";
  ASSERT_TRUE(db->executeUpdate(insert, {"第一行 a", "first b", "first c"}));
  // This text is far longer than those of the first run, and the next run is short again, so
  // leftovers from either side would show in the lengths below.
  ASSERT_TRUE(db->executeUpdate(insert, {"2a", std::string(50000, 'x'), "2c"}));
  // Two values for three marks: c must become NULL and not keep "2c" from the run before.
  ASSERT_TRUE(db->executeUpdate(insert, {"3a", "3b"}));
  // Only the middle value is malformed, yet no part of the row may be stored: "4a" is absent from
  // the list below, and the next run works.
  EXPECT_FALSE(db->executeUpdate(insert, {"4a", std::string("\xff bad"), "4c"}));
  ASSERT_TRUE(db->executeUpdate(insert, {"5a", "5b", "5c"}));
  // length(b) keeps the expected list short, so "first b" shows as 7 and the long text as 50000.
  // ifnull turns a NULL into a visible word, and rowid gives the order of insertion.
  auto rows = db->executeQuery("SELECT a, length(b), ifnull(c, 'NULL') FROM w ORDER BY rowid");
  ASSERT_NE(rows, nullptr);
  std::vector<std::string> seen;
  // The set already stands on its first row, so a plain while over next() would skip it.
  do {
    seen.push_back(rows->getStringValue(0).value_or("") + "|" + rows->getStringValue(1).value_or("") + "|" +
                   rows->getStringValue(2).value_or(""));
  } while (rows->next());
  EXPECT_EQ(seen, (std::vector<std::string>{"第一行 a|7|first c", "2a|50000|2c", "3a|2|NULL", "5a|2|5c"}));
}

// A probe's statement stays compiled between calls: each call answers for
// its own values, and none leaves a row current that would hold the table.
TEST_F(DatabaseTest, AProbeFindsRowsForEachValueAndHoldsNothing) {
  auto db = withTable();
  const std::string probe = "SELECT 1 FROM t WHERE name = ? LIMIT 1";
  EXPECT_FALSE(db->findsRow(probe, {std::string("a")}));
  ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id, name) VALUES (1, 'a'), (2, 'a'), (3, 'b')"));
  // The values alternate between found and not found, and "a" comes back after others, so an
  // answer left over from the previous call would show up.
  struct Case {
    std::string name;
    bool found;
  } cases[] = {{"a", true}, {"c", false}, {"b", true}, {"a", true}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(db->findsRow(probe, {c.name}), c.found) << c.name;
  // A missing table and a malformed value both answer false, the same as a value without a match.
  EXPECT_FALSE(db->findsRow("SELECT 1 FROM missing_table WHERE name = ?", {std::string("a")}));
  EXPECT_FALSE(db->findsRow(probe, {std::string("\xc3")}));
  // Dropping the table fails while any statement on it is still stepping.
  EXPECT_TRUE(db->findsRow(probe, {std::string("a")}));
  EXPECT_TRUE(db->executeUpdate("DROP TABLE t"));
  EXPECT_FALSE(db->findsRow(probe, {std::string("a")}));
}

TEST_F(DatabaseTest, TransactionsOnTheDatabase) {
  auto db = withTable();
  EXPECT_FALSE(db->isInTransaction());
  ASSERT_TRUE(db->beginTransaction());
  EXPECT_TRUE(db->isInTransaction());
  ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id) VALUES (1)"));
  // The rollback takes row 1 away, so the count is 0; the committed row 2 then makes it 1.
  ASSERT_TRUE(db->rollbackTransaction());
  EXPECT_FALSE(db->isInTransaction());
  EXPECT_EQ(count(*db), 0);
  ASSERT_TRUE(db->beginTransaction());
  ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id) VALUES (2)"));
  ASSERT_TRUE(db->commitTransaction());
  EXPECT_EQ(count(*db), 1);
}

TEST_F(DatabaseTest, ResultSetReadsAfterCloseGiveEmptyValues) {
  auto db = withTable();
  ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id, name) VALUES (1, 'a')"));
  auto rows = db->executeQuery("SELECT id, name FROM t");
  ASSERT_NE(rows, nullptr);
  rows->close();
  EXPECT_EQ(rows->getQueryHandle(), nullptr);
  // After close() the readers do not fail but give fixed answers: -1 for numbers, counts and
  // column lookups, and no value for texts and blobs. A stored -1 looks the same as a closed set.
  EXPECT_EQ(rows->getIntValue(0), -1);
  EXPECT_EQ(rows->getDoubleValue(0), -1.0);
  EXPECT_EQ(rows->getStringValue(1), std::nullopt);
  EXPECT_EQ(rows->getBlobValue(1), std::nullopt);
  EXPECT_EQ(rows->getColumnIndexByKey("id"), -1);
  EXPECT_EQ(rows->getColumnCount(), -1);
  EXPECT_EQ(rows->getRowCount(), -1);
  EXPECT_FALSE(rows->next());
}

TEST_F(DatabaseTest, BlobValuesUpToTheGivenLength) {
  auto db = openDatabase();
  ASSERT_TRUE(db->executeUpdate("CREATE TABLE b (v blob)"));
  ASSERT_TRUE(db->executeUpdate("INSERT INTO b VALUES (X'0102FF00')"));
  auto rows = db->executeQuery("SELECT v, NULL FROM b");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->getBlobValue(0), (platform::Data{1, 2, 0xFF, 0}));
  // The second argument caps the number of bytes, so 2 cuts the four stored bytes to the first
  // two. Without it the whole blob comes back, including its final zero byte.
  EXPECT_EQ(rows->getBlobValue(0, 2), (platform::Data{1, 2}));
  // A NULL column in an open set gives an empty blob, whereas a closed set gives no value at all.
  EXPECT_EQ(rows->getBlobValue(1), platform::Data());
}

TEST_F(DatabaseTest, DataSourceFromColumnDescriptions) {
  using platform::Json;
  // Type codes 0, 1, 2 and 4 become int, double, text and bool. The unknown code 9 does not reject
  // the description: its pair is still made but has no column type.
  auto source = KVInterface_Database::createDataSourceWithTableName(
      "policy",
      Json::array({{{"column", "id"}, {"type", 0}}, {{"column", "rate"}, {"type", 1}}}),
      Json::array({{{"column", "name"}, {"type", 2}}, {{"column", "signed"}, {"type", 4}},
                   {{"column", "other"}, {"type", 9}}}));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->tableName(), "policy");
  std::vector<std::optional<std::string>> types;
  // Keys are gathered before values, which fixes the order of the expected list.
  for (const auto& pairs : {source->keyConfigureArray(), source->valueConfigureArray()})
    for (const auto& p : pairs) types.push_back(p->columnTypeInTable());
  EXPECT_EQ(types, (std::vector<std::optional<std::string>>{"int", "double", "text", "bool", std::nullopt}));
  EXPECT_EQ(source->valueConfigureArray()[0]->column(), "name");

  // In turn: a description that is not an object, one without a type, a column that is not text
  // and a type that is not a number. One bad entry among the keys or the values gives no data
  // source at all.
  const std::vector<Json> bad = {
      Json::array({"id"}),
      Json::array({{{"column", "id"}}}),
      Json::array({{{"column", 5}, {"type", 0}}}),
      Json::array({{{"column", "id"}, {"type", "0"}}}),
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.dump());
    EXPECT_EQ(KVInterface_Database::createDataSourceWithTableName("t", b, Json::array()), nullptr);
    EXPECT_EQ(KVInterface_Database::createDataSourceWithTableName("t", Json::array(), b), nullptr);
  }

  auto plain = KVColumnTypePair::create();
  EXPECT_EQ(plain->column(), "unknown_init");
  EXPECT_EQ(plain->columnTypeInTable(), "text");
}

}  // namespace
