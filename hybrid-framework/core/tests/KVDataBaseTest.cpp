/*
 * Exercises the database interface on real files in the test's sandbox: version stamping, queries,
 * bound texts, registered functions, transactions, blobs, close codes and logging. Most tests get
 * a connection handle from create or table and read results through a query handle that holds the
 * compiled statement and its current row. A new query or Prepare on that handle replaces the
 * statement, so values must be read before it. The fixture remembers the handles it gives out and
 * releases the query before the connections.
 */
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/core/base/KVLog.h"
#include "hybrid-framework/core/db/KVDBInterface.h"
#include "hybrid-framework/core/db/KVDBStatement.h"
#include "hybrid-framework/core/db/KVDataBase.h"
#include "platform/foundation/Log.h"
#include "testing/support/PlatformTest.h"

namespace _jq_kv {
namespace {

// Passes the length explicitly, since a text may contain zero units and a constructor that stops
// at a zero would cut it short.
std::u16string units(const KVString& s) {
  return s.IsEmpty() ? std::u16string() : std::u16string(s.GetBuffer(), static_cast<std::size_t>(s.GetLength()));
}
KVString text(const std::u16string& s) { return KVString(s.data(), static_cast<KVInt32>(s.size())); }

// A database under a folder that does not exist yet.
class KVDataBaseTest : public platform::testing::PlatformTest {
 protected:
  // The query's statement belongs to a connection, so it is released before the connections are,
  // and both before the base fixture cleans up.
  void TearDown() override {
    if (query_) KVDBReleaseQueryHandle(query_);
    for (KVDBHandle h : handles_) KVDBRelease(h);
    PlatformTest::TearDown();
  }

  // Ends in a slash because the file name is appended without a separator.
  KVString directory() const { return KVString::FromUtf8(sandboxRoot() + "/Documents/db/"); }

  struct Created {
    KVInt32 result;
    KVDBHandle handle;
    DB_CREATE_STATUS status;
    KVUInt32 oldVersion;
  };
  Created create(KVUInt32 version, const KVString& file = KVString("test.sqlite")) {
    // No test requests version 12345, so an old version that Create failed to write would stand
    // out.
    Created c{0, nullptr, DB_CREATE_STATUS_CREATED, 12345};
    c.result = KVDBCreate(&c.handle, directory(), file, version, &c.status, &c.oldVersion);
    // Kept whatever the result, because a failed Create can hand out a handle too and it must also
    // be released.
    if (c.handle) handles_.push_back(c.handle);
    return c;
  }
  void release(KVDBHandle h) {
    // Leaves the list first, so TearDown doesn't release the handle a second time.
    std::erase(handles_, h);
    KVDBRelease(h);
  }
  KVDBQueryHandle query() {
    if (!query_) query_ = KVDBCreateQueryHandle();
    return query_;
  }
  KVInt32 storedVersion(KVDBHandle h) {
    // Uses a query handle of its own, so the shared one keeps its statement and row. The answer is
    // signed: a version of 0x80000000 comes back negative and the caller casts it to unsigned. -1
    // stands for no row.
    KVDBQueryHandle q = KVDBCreateQueryHandle();
    KVInt32 v = KVDBExecQuery(h, "SELECT version FROM kv_db_info_t WHERE id = 0", q) ? KVDBResultSetGetIntValue(q, 0) : -1;
    KVDBReleaseQueryHandle(q);
    return v;
  }
  // Opens the test database at version 1 and creates one table. It uses EXPECT because the ASSERT
  // macros need a function that returns void.
  KVDBHandle table(const char* createSql) {
    Created c = create(1);
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(KVDBExecDML(c.handle, createSql), 1);
    return c.handle;
  }

  std::vector<KVDBHandle> handles_;
  KVDBQueryHandle query_ = nullptr;
};

TEST_F(KVDataBaseTest, CreateReportsHowTheStoredVersionCompares) {
  struct Step {
    KVUInt32 requested;
    DB_CREATE_STATUS status;
    KVUInt32 oldVersion;
  };
  // The steps reopen one file, so each old version is what the step before requested. The first
  // finds no record and reports its own version, 5.
  const std::vector<Step> steps = {
      {5, DB_CREATE_STATUS_CREATED, 5},    // new folder, file and table
      {5, DB_CREATE_STATUS_SAME, 5},
      {7, DB_CREATE_STATUS_UPGRADE, 5},
      {3, DB_CREATE_STATUS_DOWNGRADE, 7},  // stamped with the lower version
      {3, DB_CREATE_STATUS_SAME, 3},
      {0x80000000u, DB_CREATE_STATUS_UPGRADE, 3},  // versions compare unsigned
      {4, DB_CREATE_STATUS_DOWNGRADE, 0x80000000u},
  };
  for (const auto& s : steps) {
    Created c = create(s.requested);
    ASSERT_EQ(c.result, 1) << s.requested;
    EXPECT_EQ(c.status, s.status) << s.requested;
    EXPECT_EQ(c.oldVersion, s.oldVersion) << s.requested;
    EXPECT_EQ(static_cast<KVUInt32>(storedVersion(c.handle)), s.requested);
    EXPECT_EQ(KVDBIsInTransaction(c.handle), 0);
    release(c.handle);
  }
}

TEST_F(KVDataBaseTest, AVersionTableWithoutItsRecordGetsOne) {
  Created first = create(2);
  // Empties the table but leaves it in place, so Create has to add the record without creating the
  // table. The old version then echoes the requested 9, as for a new file.
  ASSERT_EQ(KVDBExecDML(first.handle, "DELETE FROM kv_db_info_t"), 1);
  release(first.handle);
  Created again = create(9);
  ASSERT_EQ(again.result, 1);
  EXPECT_EQ(again.status, DB_CREATE_STATUS_CREATED);
  EXPECT_EQ(again.oldVersion, 9u);
  EXPECT_EQ(storedVersion(again.handle), 9);
}

TEST_F(KVDataBaseTest, CreateFailures) {
  KVDBHandle h = nullptr;
  EXPECT_EQ(KVDBCreate(nullptr, directory(), "x.sqlite", 1, nullptr, nullptr), 0);
  EXPECT_EQ(KVDBCreate(&h, KVString(), "x.sqlite", 1, nullptr, nullptr), 0);
  ASSERT_NE(h, nullptr);  // handed out also on failure
  EXPECT_EQ(KVDBOpen(h), 0);
  EXPECT_EQ(KVDBExecDML(h, "CREATE TABLE t (a)"), 0);
  EXPECT_EQ(KVDBRelease(h), 1);

  // A plain file stands where the folder would go, so the directory can't be created.
  std::ofstream(sandboxRoot() + "/blocked") << "x";
  h = nullptr;
  EXPECT_EQ(KVDBCreate(&h, KVString::FromUtf8(sandboxRoot() + "/blocked/"), "x.sqlite", 1, nullptr, nullptr), 0);
  EXPECT_EQ(KVDBRelease(h), 1);

  // The bytes lack SQLite's file header. SQLite usually opens such a file without an error and
  // reports it when a statement first reads, so Create can't rely on the open alone.
  std::ofstream(sandboxRoot() + "/notadb.sqlite") << std::string(4096, 'z');
  h = nullptr;
  EXPECT_EQ(KVDBCreate(&h, KVString::FromUtf8(sandboxRoot() + "/"), "notadb.sqlite", 1, nullptr, nullptr), 0);
  EXPECT_EQ(KVDBIsTableExists(h, "kv_db_info_t"), 0);
  EXPECT_EQ(KVDBRelease(h), 1);

  // Null handles are answered and not followed: actions give 0 and the value getters -1, which a
  // column could also hold.
  EXPECT_EQ(KVDBRelease(nullptr), 0);
  EXPECT_EQ(KVDBOpen(nullptr), 0);
  EXPECT_EQ(KVDBExecQuery(nullptr, "SELECT 1", query()), 0);
  EXPECT_EQ(KVDBResultSetGetIntValue(nullptr, 0), -1);
  EXPECT_EQ(KVDBResultSetGetDoubleValue(nullptr, 0), -1.0);
}

TEST_F(KVDataBaseTest, RowCountKeepsTheFirstRowCurrent) {
  KVDBHandle h = table("CREATE TABLE t (n integer)");
  for (int n : {10, 20, 30}) {
    KVString sql;
    sql.Format("INSERT INTO t VALUES (%d)", n);
    ASSERT_EQ(KVDBExecDML(h, sql), 1);
  }
  KVDBQueryHandle q = query();
  ASSERT_EQ(KVDBExecQuery(h, "SELECT n FROM t ORDER BY n", q), 1);
  // SQLite doesn't know the number of rows beforehand, so counting has to step through them.
  // Reading 10 afterwards shows that the first row is current again.
  EXPECT_EQ(KVDBResultSetGetRowCount(q), 3);
  EXPECT_EQ(KVDBResultSetGetIntValue(q, 0), 10);
  EXPECT_EQ(KVDBResultSetNext(q), 1);
  EXPECT_EQ(KVDBResultSetGetIntValue(q, 0), 20);
  EXPECT_EQ(KVDBResultSetNext(q), 1);
  EXPECT_EQ(KVDBResultSetNext(q), 0);
  EXPECT_EQ(KVDBResultSetNext(q), 0);  // stays at its end
  // Counting after the end also goes back to the first row, so a caller that counts in the middle
  // of a loop loses its place.
  EXPECT_EQ(KVDBResultSetGetRowCount(q), 3);
  EXPECT_EQ(KVDBResultSetGetIntValue(q, 0), 10);

  // No row and a failed query both answer 0. The result alone doesn't tell them apart, as the
  // query on a missing table below shows.
  EXPECT_EQ(KVDBExecQuery(h, "SELECT n FROM t WHERE n > 99", q), 0);
  EXPECT_EQ(KVDBResultSetGetRowCount(q), 0);
  EXPECT_EQ(KVDBResultSetNext(q), 0);
  EXPECT_EQ(KVDBExecQuery(h, "SELECT nothing FROM nowhere", q), 0);
  EXPECT_EQ(KVDBResultSetGetRowCount(q), 0);
}

TEST_F(KVDataBaseTest, BoundTextsRoundTripUnitForUnit) {
  KVDBHandle h = table("CREATE TABLE t (k integer, v text)");
  const std::vector<std::u16string> values = {
      u"O'Brien'); DROP TABLE t; --",
      std::u16string(u"a\0b", 3),
      std::u16string(u"\0", 1),
      u"x\xD800y",               // unpaired high surrogate
      u"\xDC00",                 // unpaired low surrogate
      u"z\xD83D",                // high surrogate at the end
      u"\xFEFF" u"bom",          // looks like a byte-order mark
      u"\xFFFE",
      u"",
      u"保单😀",
  };
  KVDBQueryHandle q = query();
  // Compiled once for all ten rows: after each run the statement takes new values without another
  // Prepare.
  ASSERT_EQ(KVDBPrepare(h, "INSERT INTO t (k, v) VALUES (?, ?)", q), 1);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Parameters are numbered from 1, while the result columns below are numbered from 0.
    ASSERT_EQ(KVDBBindInt(q, 1, static_cast<KVInt32>(i)), 1);
    ASSERT_EQ(KVDBBindText(q, 2, text(values[i])), 1);
    ASSERT_EQ(KVDBExecPreparedUpdate(q), 1) << i;
  }
  // The first value contains DROP TABLE t. The table is still there because a bound text is stored
  // as data and not parsed as SQL.
  EXPECT_EQ(KVDBIsTableExists(h, "t"), 1);

  ASSERT_EQ(KVDBExecQuery(h, "SELECT v, typeof(v) FROM t ORDER BY k", q), 1);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Filled beforehand, so that the empty value shows the getter really cleared it.
    KVString v(u"unchanged");
    KVDBResultSetGetStringValue(q, 0, v);
    EXPECT_EQ(units(v), values[i]) << i;
    KVString type;
    KVDBResultSetGetStringValue(q, 1, type);
    EXPECT_EQ(type, KVString("text")) << i;  // an empty value is '' rather than NULL
    EXPECT_EQ(KVDBResultSetNext(q), i + 1 < values.size() ? 1 : 0);
  }

  // The same bound values find their rows.
  ASSERT_EQ(KVDBPrepare(h, "SELECT k FROM t WHERE v = ?", q), 1);
  for (std::size_t i = 0; i < values.size(); ++i) {
    ASSERT_EQ(KVDBBindText(q, 1, text(values[i])), 1);
    ASSERT_EQ(KVDBExecPrepared(q), 1) << i;
    EXPECT_EQ(KVDBResultSetGetIntValue(q, 0), static_cast<KVInt32>(i));
    // Exactly one row per value means the comparison tells apart texts that differ in a zero unit
    // or an unpaired surrogate.
    EXPECT_EQ(KVDBResultSetGetRowCount(q), 1) << i;
  }
  ASSERT_EQ(KVDBBindTextUnits(q, 1, u"none", 4), 1);
  EXPECT_EQ(KVDBExecPrepared(q), 0);
  EXPECT_EQ(KVDBBindText(q, 7, KVString(u"x")), 0);  // no such parameter
  // A Prepare that fails doesn't leave the earlier SELECT usable, so running the handle afterwards
  // answers 0.
  EXPECT_EQ(KVDBPrepare(h, "SELECT FROM", q), 0);
  EXPECT_EQ(KVDBExecPrepared(q), 0);
}

// A registered function that answers the position of its second argument's
// units inside the first's (1-based), or 0: it sees the stored units exactly.
KVInt32 unitPosition(KVInt32 argc, const KVChar* const* texts, const KVInt32* lengths) {
  if (argc != 2) return -1;
  std::u16string_view text(texts[0], static_cast<std::size_t>(lengths[0]));
  std::u16string_view part(texts[1], static_cast<std::size_t>(lengths[1]));
  std::size_t at = text.find(part);
  // An offset of 0 becomes 1, which keeps 0 free for a part that isn't found.
  return at == std::u16string_view::npos ? 0 : static_cast<KVInt32>(at) + 1;
}
KVInt32 answerSeven(KVInt32, const KVChar* const*, const KVInt32*) { return 7; }

TEST_F(KVDataBaseTest, RegisteredFunctionsSeeStoredUnitsAndOutliveAReopen) {
  KVDBHandle h = table("CREATE TABLE t (k integer, v text)");
  EXPECT_EQ(KVDBCreateFunction(h, "unit_pos", 2, unitPosition), 1);
  KVDBQueryHandle q = query();
  // Six units: a, zero, %, _, an unpaired surrogate and b. The length is given because the literal
  // would otherwise end at the zero.
  const std::u16string stored(u"a\0%_\xD800" u"b", 6);
  ASSERT_EQ(KVDBPrepare(h, "INSERT INTO t (k, v) VALUES (1, ?)", q), 1);
  ASSERT_EQ(KVDBBindText(q, 1, text(stored)), 1);
  ASSERT_EQ(KVDBExecPreparedUpdate(q), 1);

  struct Case {
    std::u16string part;
    KVInt32 position;
  };
  // Positions count units from 1, so the surrogate followed by b is found at 5. "A" and "%b" give
  // 0 because the search respects case and % is no wildcard here.
  const Case cases[] = {
      {std::u16string(u"\0%", 2), 2}, {u"%_", 3}, {u"\xD800" u"b", 5}, {u"_", 4}, {u"A", 0}, {u"%b", 0},
  };
  ASSERT_EQ(KVDBPrepare(h, "SELECT unit_pos(v, ?) FROM t", q), 1);
  for (const Case& c : cases) {
    ASSERT_EQ(KVDBBindText(q, 1, text(c.part)), 1);
    ASSERT_EQ(KVDBExecPrepared(q), 1);
    EXPECT_EQ(KVDBResultSetGetIntValue(q, 0), c.position);
  }
  // NULL arrives as an empty text: "x" isn't found in it, giving 0.
  EXPECT_EQ(KVDBExecQuery(h, "SELECT unit_pos(NULL, 'x'), unit_pos(v, NULL) FROM t", q), 1);
  EXPECT_EQ(KVDBResultSetGetIntValue(q, 0), 0);
  EXPECT_EQ(KVDBResultSetGetIntValue(q, 1), 1);  // an empty part is found at the start
  // Released before the Close below, so its statement doesn't hold the connection. Setting query_
  // to null makes query() create a new handle and keeps TearDown from releasing the old one again.
  KVDBReleaseQueryHandle(q);
  query_ = nullptr;

  // A second registration of the name replaces the first; both stay after a reopen.
  EXPECT_EQ(KVDBCreateFunction(h, "unit_pos", 2, answerSeven), 1);
  ASSERT_EQ(KVDBClose(h), 1);
  ASSERT_EQ(KVDBOpen(h), 1);
  // The first function would answer 6 for "b", so 7 proves that the replacement was registered on
  // the reopened connection.
  ASSERT_EQ(KVDBExecQuery(h, "SELECT unit_pos(v, 'b') FROM t", query()), 1);
  EXPECT_EQ(KVDBResultSetGetIntValue(query(), 0), 7);

  // Each call breaks one rule: a null handle, an empty name, a non-ASCII name, argument counts of
  // 0 and 9 against the limit of 8, and a null function.
  EXPECT_EQ(KVDBCreateFunction(nullptr, "f", 1, answerSeven), 0);
  EXPECT_EQ(KVDBCreateFunction(h, "", 1, answerSeven), 0);
  EXPECT_EQ(KVDBCreateFunction(h, KVString(u"函数"), 1, answerSeven), 0);
  EXPECT_EQ(KVDBCreateFunction(h, "f", 0, answerSeven), 0);
  EXPECT_EQ(KVDBCreateFunction(h, "f", KV_DB_FUNCTION_MAX_ARGS + 1, answerSeven), 0);
  EXPECT_EQ(KVDBCreateFunction(h, "f", 1, nullptr), 0);
}

TEST_F(KVDataBaseTest, Transactions) {
  KVDBHandle h = table("CREATE TABLE t (n integer)");
  EXPECT_EQ(KVDBIsInTransaction(h), 0);
  EXPECT_EQ(KVDBBeginTransaction(h), 1);
  EXPECT_EQ(KVDBIsInTransaction(h), 1);
  KVDBExecDML(h, "INSERT INTO t VALUES (1)");
  EXPECT_EQ(KVDBRollbackTransaction(h), 1);
  EXPECT_EQ(KVDBIsInTransaction(h), 0);
  // The rollback removed the row, so the query finds none and answers 0.
  EXPECT_EQ(KVDBExecQuery(h, "SELECT n FROM t", query()), 0);

  EXPECT_EQ(KVDBBeginTransaction(h), 1);
  KVDBExecDML(h, "INSERT INTO t VALUES (2)");
  EXPECT_EQ(KVDBCommitTransaction(h), 1);
  EXPECT_EQ(KVDBIsInTransaction(h), 0);
  EXPECT_EQ(KVDBCommitTransaction(h), 0);  // none open

  EXPECT_EQ(KVDBBeginTransaction(h), 1);
  KVDBExecDML(h, "INSERT INTO t VALUES (3)");
  EXPECT_EQ(KVDBClose(h), 1);  // commits the open transaction
  EXPECT_EQ(KVDBExecDML(h, "INSERT INTO t VALUES (4)"), 0);  // closed
  EXPECT_EQ(KVDBOpen(h), 1);
  EXPECT_EQ(KVDBOpen(h), 1);
  ASSERT_EQ(KVDBExecQuery(h, "SELECT count(*) FROM t", query()), 1);
  // Rows 2 and 3 remain: 1 was rolled back, 3 was committed by Close, and 4 was refused while
  // closed.
  EXPECT_EQ(KVDBResultSetGetIntValue(query(), 0), 2);
}

TEST_F(KVDataBaseTest, StatementsColumnsAndBlobs) {
  KVDBHandle h = table("CREATE TABLE t (id integer, name text, data blob, ratio real)");
  // Only the first of two statements runs.
  EXPECT_EQ(KVDBExecDML(h, "INSERT INTO t (id) VALUES (1); INSERT INTO t (id) VALUES (2)"), 1);
  KVDBQueryHandle q = query();
  ASSERT_EQ(KVDBExecQuery(h, "SELECT count(*) FROM t", q), 1);
  EXPECT_EQ(KVDBResultSetGetIntValue(q, 0), 1);

  // Without a WHERE clause this changes the single row. The name isn't set and stays NULL for the
  // check below.
  ASSERT_EQ(KVDBExecDML(h, "UPDATE t SET data = x'00010203', ratio = 0.25"), 1);

  ASSERT_EQ(KVDBExecQuery(h, "SELECT id, name, data, ratio FROM t", q), 1);
  EXPECT_EQ(KVDBResultSetGetColumnCount(q), 4);
  EXPECT_EQ(KVDBResultSetGetColumnIndexByKey(q, "data"), 2);
  EXPECT_EQ(KVDBResultSetGetColumnIndexByKey(q, "ID"), -1);  // names are case-sensitive
  EXPECT_EQ(KVDBResultSetGetColumnIndexByKey(q, ""), -1);
  EXPECT_EQ(KVDBResultSetGetDoubleValue(q, 3), 0.25);
  KVString name(u"was here");
  KVDBResultSetGetStringValue(q, 1, name);
  EXPECT_TRUE(name.IsEmpty());  // NULL

  KVInt32 length = 0;
  // Without a buffer the call just reports the size, so a caller can allocate before it asks for
  // the bytes.
  KVDBResultSetGetBlobValue(q, 2, nullptr, &length);
  EXPECT_EQ(length, 4);
  unsigned char buffer[4] = {9, 9, 9, 9};
  // The length goes in as the buffer's capacity and comes out as the blob's full size. Getting 4
  // back for 3 tells the caller that nothing was copied.
  length = 3;
  KVDBResultSetGetBlobValue(q, 2, buffer, &length);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(buffer[0], 9);  // one byte short: nothing copied
  length = 4;
  KVDBResultSetGetBlobValue(q, 2, buffer, &length);
  EXPECT_EQ(buffer[3], 3);
}

TEST_F(KVDataBaseTest, ConnectionAndStatementCloseCodes) {
  KVDataBase db;
  EXPECT_EQ(db.Close(), KV_DB_NO_CONNECTION);
  KVDBStatement statement;
  EXPECT_EQ(db.CompileStatement(u"SELECT 1", statement), SQLITE_MISUSE);  // no connection
  ASSERT_EQ(db.Open(KVString::FromUtf8(sandboxRoot() + "/plain.sqlite")), SQLITE_OK);
  // The 0 equals SQLITE_OK, so the answer doesn't reveal that the second path was ignored.
  EXPECT_EQ(db.Open(KVString::FromUtf8(sandboxRoot() + "/other.sqlite")), 0);  // already open: nothing done
  // An empty text answers 1 and leaves the statement without anything compiled, which is why Close
  // reports KV_DB_NO_STATEMENT.
  EXPECT_EQ(db.CompileStatement(KVString(), statement), 1);
  EXPECT_EQ(statement.Close(), KV_DB_NO_STATEMENT);
  EXPECT_EQ(db.CompileStatement(u"SELECT 1", statement), SQLITE_OK);
  // The statement is closed before its connection, as SQLite requires for a plain close to
  // succeed.
  EXPECT_EQ(statement.Close(), SQLITE_OK);
  EXPECT_EQ(db.Close(), SQLITE_OK);
  EXPECT_EQ(db.Close(), KV_DB_NO_CONNECTION);
}

TEST_F(KVDataBaseTest, FailuresAreLoggedOnlyWhenSwitchedOn) {
  KVDBHandle h = table("CREATE TABLE t (n integer)");
  {
    // This capture ends with the block, so the failure logged after the switch goes to the second
    // one.
    platform::log::Capture capture;
    EXPECT_EQ(KVDBExecDML(h, "INSERT INTO missing VALUES (1)"), 0);
    EXPECT_TRUE(capture.lines().empty());
  }
  KVLog::SetEnabled(true);
  platform::log::Capture capture;
  EXPECT_EQ(KVDBExecDML(h, "INSERT INTO missing VALUES (1)"), 0);
  // Asserted before the loop, which would pass without checking anything if no line matched.
  ASSERT_TRUE(capture.contains("ExecDML error!"));
  for (const auto& line : capture.lines()) {
    if (line.find("ExecDML error!") != std::string::npos) {
      // rfind at position 0 tests for a prefix. It stops before the line number, so moving the
      // logging code doesn't break the test.
      EXPECT_EQ(line.rfind("kvcore:ExecDML [Line ", 0), 0u) << line;
    }
  }
}

}  // namespace
}  // namespace _jq_kv
