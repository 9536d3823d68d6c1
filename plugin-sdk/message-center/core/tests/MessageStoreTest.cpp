/*
 * Exercises the message store through VMMsgcenter's own calls and, in several tests, reads the
 * file underneath with a separate bare SQLite connection, so that answers and stored form are both
 * checked. A test opens the store with open(), adds rows built by message(), then passes one
 * parameter record to queries and updates and compares the ids that come back. Changes and queries
 * answer 1 when they ran or found rows and 0 when they were refused or found none, and a query
 * that finds none leaves the output vector alone. Two suites run the same body over a table of
 * keys or filter cases, and the last one takes the indexes away and opens the file again.
 */
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "plugin-sdk/message-center/core/tests/MsgcenterTestSupport.h"

namespace vmmsg_testing {
namespace {

using _jq_kv::KVInt32;
using _jq_vm::VMMsgcenterStorage;

// Reads the file with bare SQLite, outside the store.
class RawFile {
 public:
  // Read-only, so looking at the file can neither create it nor change it while the store has it
  // open.
  explicit RawFile(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr); }
  ~RawFile() { sqlite3_close(db_); }
  // Collects the first column of each result row as UTF-16. A statement that does not prepare
  // gives an empty list, just like one without rows.
  std::vector<std::u16string> column(const std::string& sql) const {
    std::vector<std::u16string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(s) == SQLITE_ROW) {
      // The text is fetched before its byte count, because fetching may convert the value and the
      // count must belong to the converted form.
      auto* p = static_cast<const char16_t*>(sqlite3_column_text16(s, 0));
      // The count is in bytes, so half of it is the number of units. Building from pointer and
      // length keeps zero units inside the text, and a NULL column becomes an empty string.
      out.emplace_back(p ? std::u16string(p, static_cast<std::size_t>(sqlite3_column_bytes16(s, 0)) / 2)
                         : std::u16string());
    }
    sqlite3_finalize(s);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Recomputes the stored form independently of the store: XOR with one key unit, then add 32, cut
// back to 16 bits. The sum may wrap: 0xFFFF under key unit 0 gives 0x1001F, kept as 0x001F. Both
// steps can be undone, so two different units never share a scrambled form.
std::u16string scrambled(const std::u16string& plain, char16_t k) {
  std::u16string out = plain;
  for (char16_t& c : out) c = static_cast<char16_t>(static_cast<char16_t>(c ^ k) + 32);
  return out;
}

class MessageStoreTest : public MsgcenterTest {};

TEST_F(MessageStoreTest, FirstInitMakesAUtf16FileAtVersionZeroAndASecondKeepsTheRows) {
  ASSERT_TRUE(open());
  const std::string path = dbFolder() + "velmora_messagecenter.sqlite";
  ASSERT_TRUE(std::filesystem::exists(path));
  KVVector<tagVMMsgData> none;
  ASSERT_EQ(center->AddMsgData(message("m1", "u1"), none), 1);
  ASSERT_EQ(center->AddMsgPullTimeData({u("v1"), u("20260101000000"), u("0")}), 1);
  {
    RawFile raw(path);
    // The encoding of a SQLite file is fixed once its tables exist, so the first init has to
    // choose it before creating them.
    EXPECT_EQ(raw.column("PRAGMA encoding"), std::vector<std::u16string>{u"UTF-16le"});
    EXPECT_EQ(raw.column("SELECT id || ',' || version FROM kv_db_info_t"), std::vector<std::u16string>{u"0,0"});
    EXPECT_EQ(raw.column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::u16string>{u"kv_db_info_t", u"velmora_messagecenter", u"velmora_messagecenter_pulltime"}));
  }

  ASSERT_TRUE(open());  // the next start
  // Both look-ups use the plain values. They match the stored rows only because the second init
  // was given the same key as the first.
  tagVMMsgDBOperationParams p;
  p.pullMessageId = u("m1");
  p.userId = u("u1");
  KVVector<tagVMMsgData> found;
  EXPECT_EQ(center->GetMsgDataByPullmsgidAndUserId(p, found), 1);
  p.vorbId = u("v1");
  KVString time;
  EXPECT_EQ(center->GetMsgPullTimeDataByVorbId(p, time), 1);
  EXPECT_EQ(utf8(time), "20260101000000");
  // Still one row: a repeated init must not add a second version record.
  EXPECT_EQ(RawFile(path).column("SELECT count(*) FROM kv_db_info_t"), std::vector<std::u16string>{u"1"});
}

TEST_F(MessageStoreTest, RefusedInitsAndOperationsBeforeInitOpenNothing) {
  tagVMMsgDBOperationParams p;
  p.userId = u("u1");
  KVVector<tagVMMsgData> rows;
  KVString time;
  // Nothing has been opened yet, so reads, deletes, inserts and requests alike have to answer 0
  // instead of reaching for a missing storage.
  EXPECT_EQ(center->GetMsgDataByRead(p, rows), 0);
  EXPECT_EQ(center->DeleteAllMsgPullTimeData(), 0);
  EXPECT_EQ(center->AddMsgData(message("m1", "u1"), rows), 0);
  EXPECT_EQ(center->RequestMessage({}), 0);

  EXPECT_EQ(center->Init(KVString(), u("velmora_messagecenter"), u("key")), 0);
  EXPECT_EQ(center->Init(u(dbFolder()), KVString(), u("key")), 0);
  // An init without a folder or a name is turned down before any storage object is made. The next
  // step differs: there the storage exists but holds no database.
  EXPECT_EQ(center->GetStorage(), nullptr);

  EXPECT_FALSE(open(""));  // an empty key makes the storage but opens nothing
  ASSERT_NE(center->GetStorage(), nullptr);
  EXPECT_EQ(center->GetStorage()->GetDataBase(), nullptr);
  EXPECT_EQ(center->AddMsgData(message("m1", "u1"), rows), 0);
  EXPECT_EQ(center->AddMsgPullTimeData({u("v1"), u("20260101000000"), u("0")}), 0);
  // Neither the refused inits nor the inserts after them may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(dbFolder() + "velmora_messagecenter.sqlite"));
}

// Work on other threads goes on while the store is opened again: each
// operation finishes on an open store (never on a closed or half-made one).
TEST_F(MessageStoreTest, ASecondInitIsSafeWhileOtherThreadsUseTheStore) {
  ASSERT_TRUE(open());
  // The workers hold references to these locals, so the threads have to be joined before the test
  // returns.
  std::atomic<bool> stop{false};
  std::atomic<int> misses{0}, calls{0};
  // The checks made while the workers run are EXPECT, not ASSERT: an early return would destroy
  // joinable threads, and that ends the whole process.
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w)
    workers.emplace_back([&] {
      while (!stop) {
        tagVMMsgDBOperationParams p;
        p.userId = u("u1");
        // A change answers 1 whenever its statement ran on an open store.
        if (center->UpdateMsgDataDisplayedStatusByUserId(p) != 1) ++misses;
        ++calls;
      }
    });
  // Each round opens a file of its own, so no two connections share one.
  for (int round = 0; round < 60; ++round)
    EXPECT_TRUE(open(std::string("device-0001"), "store_" + std::to_string(round))) << round;
  while (calls < 300) std::this_thread::yield();
  // Set only after 300 calls, so the workers have done real work even if the 60 rounds finish
  // quickly. It must come before the joins, which would otherwise wait for ever.
  stop = true;
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(misses, 0);
}

// Only the first key unit, "A" (0x41), takes part. "a" is 0x61 ^ 0x41 = 0x20, plus 0x20 = 0x40,
// which is "@". The apostrophe is 0x27 ^ 0x41 = 0x66, plus 0x20 = 0x86.
TEST_F(MessageStoreTest, TheScrambleMapsEachUnitAndDecryptIsItsInverse) {
  KVString key = u("Akey");
  KVString text = u("a'");
  VMMsgcenterStorage::encrypt(text, key);
  EXPECT_EQ(units(text), scrambled(u"a'", u'A'));
  EXPECT_EQ(units(text), std::u16string(u"@\x86"));
  // A unit that scrambles to an apostrophe stays one unit: nothing is doubled.
  KVString quote = units(std::u16string(1, static_cast<char16_t>(u'A' ^ 7)));
  // "A" ^ 7 is 0x46. XOR with 0x41 gives back 7, and 7 + 32 = 39 is the apostrophe. The text is
  // changed in place, so the same variable then goes through decrypt.
  VMMsgcenterStorage::encrypt(quote, key);
  EXPECT_EQ(units(quote), u"'");
  VMMsgcenterStorage::decrypt(quote, key);
  EXPECT_EQ(units(quote), std::u16string(1, static_cast<char16_t>(u'A' ^ 7)));

  // With no text or no key there is nothing to map: the text comes back unchanged in both
  // directions.
  KVString empty;
  EXPECT_TRUE(VMMsgcenterStorage::encrypt(empty, key).IsEmpty());
  KVString plain = u("plain");
  EXPECT_EQ(utf8(VMMsgcenterStorage::encrypt(plain, KVString())), "plain");
  EXPECT_EQ(utf8(VMMsgcenterStorage::decrypt(plain, KVString())), "plain");

  // Each unit is mapped without regard to its position, so a plain prefix stays a prefix once
  // scrambled. Finding rows by the start of their id in stored form depends on this.
  KVString push = u("PushMsg"), longer = u("PushMsg-42");
  VMMsgcenterStorage::encrypt(push, key);
  VMMsgcenterStorage::encrypt(longer, key);
  EXPECT_EQ(units(longer).rfind(units(push), 0), 0u);
}

// Random texts full of what breaks quoting, LIKE and UTF-8 round trips, under
// random keys, come back unit for unit from the insert, the look-up by id and
// the keyword search, and are stored as the scramble of the plain text.
TEST_F(MessageStoreTest, RandomTextsSurviveStoreQueryAndDecode) {
  // A fixed seed gives the same texts on each run, so a failure can be repeated from the printed k
  // and i.
  std::mt19937 random(20260115);
  // The explicit length 17 is needed because the literal starts with a zero unit, which would
  // otherwise end it at once. The emoji counts as two units. The appended units are surrogate
  // halves, byte order marks and a noncharacter, which a detour through UTF-8 could lose.
  const std::u16string pool = std::u16string(u"\0'%_\\\"aA zZ09保单😀", 17) + u"\xD800\xDC00\xFEFF\xFFFE\xFFFF";
  auto randomText = [&](int minLength) {
    std::u16string s;
    // Gives minLength to minLength + 11 units. They are drawn one at a time, so surrogate halves
    // often stand without their partner.
    const int length = minLength + static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) s.push_back(pool[random() % pool.size()]);
    return s;
  };
  for (int k = 0; k < 12; ++k) {
    // At least one unit, since an empty key opens no database and key[0] is needed for the check
    // on the raw file.
    const std::u16string key = randomText(1);
    const std::string name = "prop" + std::to_string(k);
    // The key is passed as units rather than UTF-8, so that unpaired surrogates in it reach the
    // store unchanged. Each key has a store name of its own, so rows scrambled under different
    // keys never mix.
    ASSERT_TRUE(open(units(key), name)) << k;
    std::u16string firstId;
    for (int i = 0; i < 8; ++i) {
      tagVMMsgData m = message("", "");
      // The suffix "#0" to "#7" keeps the eight ids apart even if their random parts are equal.
      // Otherwise an insert could be refused as a duplicate.
      const std::u16string id = randomText(1) + u"#" + static_cast<char16_t>(u'0' + i);
      // Four units at least, so that substr(1, 3) further down always has three full units to take
      // as the keyword.
      const std::u16string user = randomText(1), content = randomText(4);
      if (i == 0) firstId = id;
      // Set as units over the helper's empty values, because message() takes UTF-8 and could not
      // carry these texts.
      m.pullMessageId = units(id);
      m.userId = units(user);
      m.msgContent = units(content);
      m.msgTitle = units(randomText(0));
      KVVector<tagVMMsgData> existing;
      ASSERT_EQ(center->AddMsgData(m, existing), 1) << k << "/" << i;

      tagVMMsgDBOperationParams p;
      p.pullMessageId = units(id);
      p.userId = units(user);
      KVVector<tagVMMsgData> found;
      ASSERT_EQ(center->GetMsgDataByPullmsgidAndUserId(p, found), 1) << k << "/" << i;
      ASSERT_EQ(found.GetCount(), 1);
      EXPECT_EQ(units(found.GetAt(0)->msgContent), content);
      EXPECT_EQ(units(found.GetAt(0)->msgTitle), units(m.msgTitle));
      EXPECT_EQ(units(found.GetAt(0)->userId), user);

      // The keyword comes from inside the content, so it matches neither by prefix nor by the
      // whole text. The limit of 100 is far above the eight rows, so paging cannot hide the hit.
      tagVMMsgDBOperationParams search;
      search.userId = units(user);
      search.keyword = units(content.substr(1, 3));
      search.limit = 100;
      KVVector<tagVMMsgData> hits;
      ASSERT_EQ(center->GetMsgDataByMsgContext(search, hits), 1) << k << "/" << i;
      bool hit = false;
      // Other rows may contain the same three units, so the test asks only that the wanted id is
      // among the hits.
      for (KVInt32 h = 0; h < hits.GetCount(); ++h) hit = hit || units(hits.GetAt(h)->pullMessageId) == id;
      EXPECT_TRUE(hit) << k << "/" << i;
    }
    RawFile raw(dbFolder() + name + ".sqlite");
    // The lowest rowid is the first row inserted, whose plain id was kept in firstId.
    auto stored = raw.column("SELECT pullMessageId FROM " + name + " ORDER BY rowid LIMIT 1");
    ASSERT_EQ(stored.size(), 1u);
    // Compares the bytes at rest, which the round trips above cannot do: they would also pass if
    // nothing were scrambled.
    EXPECT_EQ(stored[0], scrambled(firstId, key[0]));
  }
}

// A small seeded store, opened under each key of the table: some keys make a
// scrambled "%", "_" or "P" a LIKE wildcard, which the exact matching ignores.
struct KeyCase {
  const char* name;
  // A UTF-16 string rather than a char pointer, so that a key may begin with a zero unit.
  std::u16string key;
};

class SeededStoreTest : public MessageStoreTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  // A failed ASSERT here leaves SetUp and the test body is then skipped, so the tests can count on
  // all nine rows being present.
  void SetUp() override {
    MessageStoreTest::SetUp();
    ASSERT_TRUE(open(units(GetParam().key), "velmora_messagecenter"));
    struct Row {
      const char* id;
      const char* user;
      const char* content;
      const char* time;
      const char* isProtected;
      const char* businessType;
      const char* appId;
    };
    // The rows come with near misses: "XushMsg-1" and "pushmsg-2" differ from the push prefix by
    // one unit and by case, "a1" exists for two users, one id looks like SQL, and only "a3" is
    // protected.
    const Row rows[] = {
        {"a1", "u1", "100% renewal", "20260101000001", "", "b1", "app-1"},
        {"a2", "u1", "snake_case note", "20260101000002", "", "b1", "app-1"},
        {"a3", "u1", "Policy due", "20260101000003", "1", "b2", "app-1"},
        {"a4", "u1", "plain words", "20260101000004", "", "b2", "app-2"},
        {"x' OR '1'='1", "u1", "tricky id", "20260101000005", "", "b1", "app-1"},
        {"PushMsg-1", "u1", "pushed", "20260101000006", "", "b1", "app-1"},
        {"XushMsg-1", "u1", "not pushed", "20260101000007", "", "b1", "app-1"},
        {"pushmsg-2", "u1", "not pushed either", "20260101000008", "", "b1", "app-1"},
        {"a1", "u2", "other user 100%", "20260101000009", "", "b1", "app-1"},
    };
    for (const Row& r : rows) {
      tagVMMsgData m = message(r.id, r.user, r.content, r.time);
      m.isProtected = u(r.isProtected);
      m.businessType = u(r.businessType);
      m.appId = u(r.appId);
      KVVector<tagVMMsgData> existing;
      ASSERT_EQ(center->AddMsgData(m, existing), 1) << r.id;
    }
  }

  // Names app-1, yet that narrows a query only where the query's rules use the app. The limit is
  // above the number of seeded rows, so no result is cut by paging.
  tagVMMsgDBOperationParams user1() const {
    tagVMMsgDBOperationParams p;
    p.userId = u("u1");
    p.appId = u("app-1");
    p.limit = 100;
    return p;
  }
  // The return value is not needed: rows starts empty and a search without hits leaves it so,
  // which makes an empty list mean no match.
  std::vector<std::string> search(const std::string& keyword) {
    tagVMMsgDBOperationParams p = user1();
    p.keyword = u(keyword);
    KVVector<tagVMMsgData> rows;
    center->GetMsgDataByMsgContext(p, rows);
    return ids(rows);
  }
};

TEST_P(SeededStoreTest, KeywordsMatchUnitsExactly) {
  // As a wildcard "%" would bring back all the rows of u1. The row of u2 also contains "%", so
  // this checks the user filter as well.
  EXPECT_EQ(search("%"), std::vector<std::string>{"a1"});
  EXPECT_EQ(search("_"), std::vector<std::string>{"a2"});
  EXPECT_EQ(search("0%"), std::vector<std::string>{"a1"});
  EXPECT_TRUE(search("policy").empty());  // case counts
  EXPECT_EQ(search("Policy"), std::vector<std::string>{"a3"});
  EXPECT_TRUE(search("").empty());
}

TEST_P(SeededStoreTest, AnIdThatLooksLikeSqlMatchesOnlyItself) {
  tagVMMsgDBOperationParams p = user1();
  // If this id were pasted unescaped into a statement, its OR would be true for each row. Look-up
  // and update must both treat it as plain text.
  p.pullMessageId = u("x' OR '1'='1");
  KVVector<tagVMMsgData> rows;
  ASSERT_EQ(center->GetMsgDataByPullmsgidAndUserId(p, rows), 1);
  EXPECT_EQ(ids(rows), std::vector<std::string>{"x' OR '1'='1"});
  p.isReaded = u("2");
  ASSERT_EQ(center->UpdateMsgDataReadedStatus(p), 1);
  // Cleared so that the listing does not filter on the state and shows read and unread rows alike.
  // The id still set in p does not narrow this query.
  p.isReaded.Empty();
  ASSERT_EQ(center->GetMsgDataByRead(p, rows), 1);
  int read = 0;
  for (KVInt32 i = 0; i < rows.GetCount(); ++i) read += utf8(rows.GetAt(i)->isReaded) == "2";
  // All seeded rows start with isReaded "1", so exactly one "2" proves that the update touched the
  // one row.
  EXPECT_EQ(read, 1);
}

// The type in the parameters only permits the delete: "2" is refused and "3" runs. The rows are
// chosen by id, as the seeded rows all have msgType "1". Under the key starting with "o" a LIKE
// pattern would begin with "_" and take "XushMsg-1" too, and LIKE ignoring ASCII case could take
// "pushmsg-2".
TEST_P(SeededStoreTest, PushRowDeleteRemovesOnlyIdsStartingWithPushMsg) {
  tagVMMsgDBOperationParams p;
  p.msgType = u("2");
  EXPECT_EQ(center->DeletePushMsgDataByMsgType(p), 0);
  p.msgType = u("3");
  ASSERT_EQ(center->DeletePushMsgDataByMsgType(p), 1);
  KVVector<tagVMMsgData> rows;
  ASSERT_EQ(center->GetMsgDataByRead(user1(), rows), 1);
  auto left = ids(rows);
  EXPECT_EQ(std::count(left.begin(), left.end(), "PushMsg-1"), 0);
  EXPECT_EQ(std::count(left.begin(), left.end(), "XushMsg-1"), 1);
  EXPECT_EQ(std::count(left.begin(), left.end(), "pushmsg-2"), 1);
}

TEST_P(SeededStoreTest, DuplicatesAreKeptOutPerIdAndUser) {
  KVVector<tagVMMsgData> existing;
  tagVMMsgData again = message("a1", "u1", "changed content");
  // A refused insert hands back the row already stored, with its old content: the new content does
  // not overwrite it.
  EXPECT_EQ(center->AddMsgData(again, existing), 0);
  ASSERT_EQ(existing.GetCount(), 1);
  EXPECT_EQ(utf8(existing.GetAt(0)->msgContent), "100% renewal");
  // The same id for another user is a new message. The vector still holds the row from the refused
  // insert, and a successful one has to empty it.
  EXPECT_EQ(center->AddMsgData(message("a1", "u3"), existing), 1);
  EXPECT_EQ(existing.GetCount(), 0);
  // A message stored before its user id was known is not stored twice either.
  EXPECT_EQ(center->AddMsgData(message("old", ""), existing), 1);
  EXPECT_EQ(center->AddMsgData(message("old", ""), existing), 0);
  // A message without an id cannot be told from others, so it is refused.
  EXPECT_EQ(center->AddMsgData(message("", "u1"), existing), 0);
}

TEST_P(SeededStoreTest, DeletedRowsAreHiddenButFoundById) {
  tagVMMsgDBOperationParams p = user1();
  // Covers "a3" in app-1 and "a4" in app-2. Both must vanish from the listing, which without a
  // host type also spans both apps.
  p.businessType = u("b2");
  ASSERT_EQ(center->DeleteMsgData(p), 1);  // host type other than "1"/"2": every app of the user
  KVVector<tagVMMsgData> rows;
  ASSERT_EQ(center->GetMsgDataByBusinesstype(user1(), rows), 1);
  for (const std::string& id : ids(rows)) EXPECT_TRUE(id != "a3" && id != "a4") << id;
  EXPECT_TRUE(search("Policy").empty());

  p = user1();
  p.pullMessageId = u("a3");
  ASSERT_EQ(center->GetMsgDataByPullmsgidAndUserId(p, rows), 1);
  // Deleting marks the row with isReaded "3" instead of removing it, so a look-up by id still
  // finds it.
  EXPECT_EQ(utf8(rows.GetAt(0)->isReaded), "3");
  p.isReaded = u("2");
  ASSERT_EQ(center->UpdateMsgDataReadedStatus(p), 1);  // ran, touched nothing
  // The 1 from the update says only that the statement ran, so the row is read again. Setting "2"
  // must not bring a deleted row back, and the "2" still in p does not filter the look-up by id.
  ASSERT_EQ(center->GetMsgDataByPullmsgidAndUserId(p, rows), 1);
  EXPECT_EQ(utf8(rows.GetAt(0)->isReaded), "3");
}

TEST_P(SeededStoreTest, HostTypeGroupsNeverCountProtectedRows) {
  for (const char* protectType : {"", "1", "2"}) {
    tagVMMsgDBOperationParams p = user1();
    p.protectType = u(protectType);
    KVVector<tagVMMsgData> rows;
    KVVector<KVInt32> counts;
    ASSERT_EQ(center->GetMsgDataByHostType(p, rows, counts), 1);
    // The two vectors run in parallel: counts at i belongs to the group shown by rows at i.
    ASSERT_EQ(rows.GetCount(), counts.GetCount());
    int total = 0;
    for (KVInt32 i = 0; i < rows.GetCount(); ++i) {
      EXPECT_NE(utf8(rows.GetAt(i)->isProtected), "1");
      // The groups have to add up to six unprotected rows in app-1 plus "a4" in app-2, whichever
      // protectType is asked for.
      total += *counts.GetAt(i);
    }
    EXPECT_EQ(total, 7) << protectType;  // eight rows of u1, one protected
  }
}

// Each name becomes part of a test name, so it must be unique and without punctuation. Worked out:
// "%" under a space is 0x25 ^ 0x20 = 0x05, plus 0x20 = 0x25; "_" under "`" is 0x5F ^ 0x60 = 0x3F,
// plus 0x20 = 0x5F; "P" under "o" is 0x50 ^ 0x6F = 0x3F, which again gives 0x5F.
INSTANTIATE_TEST_SUITE_P(Keys, SeededStoreTest,
                         ::testing::Values(KeyCase{"Device", u"device-0001"},
                                           KeyCase{"PercentStaysPercent", u" key"},     // "%" scrambles to "%"
                                           KeyCase{"UnderscoreStaysUnderscore", u"`key"},  // "_" to "_"
                                           KeyCase{"PScramblesToUnderscore", u"okey"},  // "P" of "PushMsg" to "_"
                                           KeyCase{"ZeroUnit", std::u16string(u"\0k", 2)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The filter rules on one table of cases.
struct FilterCase {
  const char* name;
  const char* hostType;
  const char* protectType;
  const char* isReaded;
  const char* businessType;
  const char* msgTime;
  // Order matters, as the test compares whole lists. An empty list means the query must answer 0.
  std::vector<std::string> expected;  // newest first
};

class FilterRuleTest : public MessageStoreTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterRuleTest, BusinessTypeQueryAppliesEachRule) {
  ASSERT_TRUE(open());
  struct Row {
    const char* id;
    const char* appId;
    const char* isProtected;
    const char* isReaded;
    const char* businessType;
    const char* time;
  };
  // r4 is the deleted row, r2 and r5 are protected, and r3 and r5 belong to the other app. Times
  // rise with the number, so newest first means r5 down to r1.
  const Row rows[] = {
      {"r1", "app-1", "", "1", "b1", "20260101000001"}, {"r2", "app-1", "1", "2", "b1", "20260101000002"},
      {"r3", "app-2", "", "1", "b2", "20260101000003"}, {"r4", "app-1", "", "3", "b1", "20260101000004"},
      {"r5", "app-2", "1", "2", "b2", "20260101000005"},
  };
  for (const Row& r : rows) {
    tagVMMsgData m = message(r.id, "u1", "c", r.time);
    m.appId = u(r.appId);
    m.isProtected = u(r.isProtected);
    m.isReaded = u(r.isReaded);
    m.businessType = u(r.businessType);
    KVVector<tagVMMsgData> existing;
    ASSERT_EQ(center->AddMsgData(m, existing), 1);
  }
  const FilterCase& c = GetParam();
  tagVMMsgDBOperationParams p;
  p.userId = u("u1");
  p.appId = u("app-1");
  p.hostType = u(c.hostType);
  p.protectType = u(c.protectType);
  p.isReaded = u(c.isReaded);
  p.businessType = u(c.businessType);
  p.msgTime = u(c.msgTime);
  p.limit = 100;
  KVVector<tagVMMsgData> out;
  // A marker row shows what the query does to its output: a hit replaces the contents, a miss
  // leaves them as they were.
  out.Add(message("untouched", "u1"));
  KVInt32 found = center->GetMsgDataByBusinesstype(p, out);
  if (c.expected.empty()) {
    EXPECT_EQ(found, 0);
    EXPECT_EQ(ids(out), std::vector<std::string>{"untouched"});
  } else {
    EXPECT_EQ(found, 1);
    EXPECT_EQ(ids(out), c.expected);
  }
}

// Host type "1" keeps rows of the given app and "2" those of other apps. The time rule is strict:
// "OlderThan" passes the time of r3 and gets r2 and r1 only. "NoMatch" is empty because r1 is not
// protected and r2, though protected, is already read.
INSTANTIATE_TEST_SUITE_P(
    Rules, FilterRuleTest,
    ::testing::Values(FilterCase{"NothingSetSkipsDeleted", "", "", "", "", "", {"r5", "r3", "r2", "r1"}},
                      FilterCase{"HostOne", "1", "", "", "", "", {"r2", "r1"}},
                      FilterCase{"HostTwo", "2", "", "", "", "", {"r5", "r3"}},
                      FilterCase{"HostFiveIsNoRule", "5", "", "", "", "", {"r5", "r3", "r2", "r1"}},
                      FilterCase{"Protected", "", "1", "", "", "", {"r5", "r2"}},
                      FilterCase{"NotProtected", "", "2", "", "", "", {"r3", "r1"}},
                      FilterCase{"Unread", "", "", "1", "", "", {"r3", "r1"}},
                      FilterCase{"DeletedOnAsk", "", "", "3", "", "", {"r4"}},
                      FilterCase{"BusinessZeroIsAll", "", "", "", "0", "", {"r5", "r3", "r2", "r1"}},
                      FilterCase{"Business", "", "", "", "b2", "", {"r5", "r3"}},
                      FilterCase{"OlderThan", "", "", "", "", "20260101000003", {"r2", "r1"}},
                      FilterCase{"NoMatch", "1", "1", "1", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageStoreTest, PagingDisplayedAndReadUpdates) {
  ASSERT_TRUE(open());
  for (int i = 1; i <= 6; ++i) {
    KVVector<tagVMMsgData> existing;
    ASSERT_EQ(center->AddMsgData(message("m" + std::to_string(i), "u1", "c", "2026010100000" + std::to_string(i)),
                                 existing),
              1);
  }
  tagVMMsgDBOperationParams p;
  p.userId = u("u1");
  p.appId = u("app-1");
  // Sorted newest first the rows are m6 to m1. Skipping two and taking three leaves m4, m3 and m2.
  p.offset = 2;
  p.limit = 3;
  KVVector<tagVMMsgData> rows;
  ASSERT_EQ(center->GetMsgDataByRead(p, rows), 1);
  EXPECT_EQ(ids(rows), (std::vector<std::string>{"m4", "m3", "m2"}));

  p.pullMessageId = u("m6");
  p.isDisplayed = u("2");
  ASSERT_EQ(center->UpdateMsgDataDisplayedStatus(p), 1);
  p.offset = 0;
  p.limit = 10;
  ASSERT_EQ(center->GetMsgDataByReadStatus(p, rows), 1);
  // m6 has just been marked as displayed, so five rows remain. The vector held three before, which
  // shows that a hit replaces the contents instead of adding to them.
  EXPECT_EQ(rows.GetCount(), 5);
  ASSERT_EQ(center->UpdateMsgDataDisplayedStatusByUserId(p), 1);
  EXPECT_EQ(center->GetMsgDataByReadStatus(p, rows), 0);
  EXPECT_EQ(rows.GetCount(), 5);  // left as it was

  // The limit is exclusive: m1 to m3 become read, while m4, which has exactly this time, stays
  // unread.
  p.msgTime = u("20260101000004");
  ASSERT_EQ(center->UpdateMsgDataReadedStatusByMsgTime(p), 1);
  p.isReaded = u("1");
  p.msgTime.Empty();
  ASSERT_EQ(center->GetMsgDataByRead(p, rows), 1);
  EXPECT_EQ(ids(rows), (std::vector<std::string>{"m6", "m5", "m4"}));
  // Without a time the update is refused, so a forgotten field cannot mark every message as read.
  EXPECT_EQ(center->UpdateMsgDataReadedStatusByMsgTime(p), 0);  // no time

  // Exclusive again: m1 and m2 go, m3 stays. The read filter is cleared before listing because m3
  // is already read and would not show.
  p.msgTime = u("20260101000003");
  ASSERT_EQ(center->DeleteMsgDataByMsgTime(p), 1);
  p.isReaded.Empty();
  ASSERT_EQ(center->GetMsgDataByRead(p, rows), 1);
  EXPECT_EQ(ids(rows), (std::vector<std::string>{"m6", "m5", "m4", "m3"}));
}

TEST_F(MessageStoreTest, RowsWithoutUserIdGetOnlyAKnownOne) {
  ASSERT_TRUE(open());
  KVVector<tagVMMsgData> existing;
  ASSERT_EQ(center->AddMsgData(message("old1", ""), existing), 1);
  tagVMMsgDBOperationParams p;
  // p has no user id yet, and the call is refused instead of writing an empty one into the rows.
  EXPECT_EQ(center->UpdateOldMsgDataUserIdStatus(p), 0);
  p.userId = u("C1");
  ASSERT_EQ(center->UpdateOldMsgDataUserIdStatus(p), 1);
  p.pullMessageId = u("old1");
  KVVector<tagVMMsgData> rows;
  EXPECT_EQ(center->GetMsgDataByPullmsgidAndUserId(p, rows), 1);
}

// A file as the store wrote it before it kept indexes: the same table, no
// index. Opened now, it gains the indexes, the queries walk them, and the
// answers are the rows a whole-table scan gives; the file stays a plain one
// that bare SQLite without the store's functions reads, checks and writes.
class OlderFileTest : public MessageStoreTest {
 protected:
  struct Row {
    std::string id, user, app, content, time, read;
  };

  // The details of the query's plan, as bare SQLite chooses it for the file.
  static std::vector<std::u16string> plan(const std::string& path, const std::string& query) {
    std::vector<std::u16string> out;
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + query).c_str(), -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW)
        out.emplace_back(static_cast<const char16_t*>(sqlite3_column_text16(s, 3)),
                         static_cast<std::size_t>(sqlite3_column_bytes16(s, 3)) / 2);
    // Both calls accept a null pointer, so they are right even when opening or preparing failed.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
  }
  // A failed ASSERT leaves only this helper, not the calling test, which therefore checks the
  // outcome itself.
  static void exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // Looks for the index name in the plan's text. It tells a search through that index from a full
  // scan of the table.
  static bool usesIndex(const std::vector<std::u16string>& details, const std::u16string& index) {
    for (const auto& d : details)
      if (d.find(u"USING INDEX " + index) != std::u16string::npos) return true;
    return false;
  }
};

TEST_F(OlderFileTest, GainsItsIndexesAndAnswersTheSameRows) {
  const std::string path = dbFolder() + "velmora_messagecenter.sqlite";
  std::vector<Row> rows;
  std::mt19937 random(11);
  for (int i = 0; i < 60; ++i) {
    // Minutes come in random order, so insertion order differs from time order and the sort is
    // really tested. The last two digits are i, which keeps the 60 times distinct: minute 7 with i
    // = 3 gives "20260101100703".
    const int minute = static_cast<int>(random() % 50);
    char time[32];
    std::snprintf(time, sizeof time, "202601011%03d%02d", minute, i % 60);
    rows.push_back({"m" + std::to_string(i), i % 5 == 0 ? "u2" : "u1", i % 3 == 0 ? "app-2" : "app-1",
                    i % 4 == 0 ? "第" + std::to_string(i) + "条 续保提醒" : "其他 " + std::to_string(i), time,
                    i % 7 == 0 ? "3" : "1"});
  }
  ASSERT_TRUE(open());
  for (const Row& r : rows) {
    tagVMMsgData m = message(r.id, r.user, r.content, r.time);
    m.appId = u(r.app);
    m.isReaded = u(r.read);
    KVVector<tagVMMsgData> existing;
    ASSERT_EQ(center->AddMsgData(m, existing), 1);
  }
  const std::string indexes = "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name";
  ASSERT_EQ(RawFile(path).column(indexes),
            (std::vector<std::u16string>{u"velmora_messagecenter_message_id", u"velmora_messagecenter_user_app_time",
                                         u"velmora_messagecenter_user_time"}));
  // Back to the file older code left: the same rows, no index.
  exec(path,
       "DROP INDEX velmora_messagecenter_message_id; DROP INDEX velmora_messagecenter_user_app_time; "
       "DROP INDEX velmora_messagecenter_user_time");
  // Confirms the starting point: if the indexes were still there, finding them after the next init
  // would prove nothing.
  ASSERT_TRUE(RawFile(path).column(indexes).empty());

  ASSERT_TRUE(open());  // the next start with this code
  EXPECT_EQ(RawFile(path).column(indexes).size(), 3u);
  // The literals are placeholders. What counts is the shape of the conditions and the sort, from
  // which SQLite picks the index.
  const std::string list =
      "select * from velmora_messagecenter where 1 = 1 AND isReaded != '3' AND userId = 'x' AND appId = 'y' "
      "order by msgTime desc LIMIT 20 OFFSET 0";
  EXPECT_TRUE(usesIndex(plan(path, list), u"velmora_messagecenter_user_app_time"));
  const std::string search =
      "select * from velmora_messagecenter where 1 = 1 AND msgContent LIKE '%z%' AND userId = 'x' "
      "AND isReaded != '3' order by msgTime desc LIMIT 20 OFFSET 0";
  EXPECT_TRUE(usesIndex(plan(path, search), u"velmora_messagecenter_user_time"));

  // Newest first (every time differs), paged as the statements page.
  auto expected = [&](const std::function<bool(const Row&)>& keep, int offset, int limit) {
    std::vector<Row> kept;
    for (const Row& r : rows)
      if (keep(r)) kept.push_back(r);
    // Comparing as strings is enough, because the times are digit strings of equal length.
    std::stable_sort(kept.begin(), kept.end(), [](const Row& a, const Row& b) { return a.time > b.time; });
    std::vector<std::string> out;
    // Stops at the end of the kept rows, so an offset past them gives an empty page instead of
    // reading out of range.
    for (int i = offset; i < static_cast<int>(kept.size()) && i < offset + limit; ++i) out.push_back(kept[i].time);
    return out;
  };
  auto times = [](const KVVector<tagVMMsgData>& found) {
    std::vector<std::string> out;
    for (KVInt32 i = 0; i < found.GetCount(); ++i) out.push_back(utf8(found.GetAt(i)->msgTime));
    return out;
  };
  // A page of 8 of user u1 at the offset, from the query, against the rows kept.
  using StoreQuery = KVInt32 (VMMsgcenter::*)(const tagVMMsgDBOperationParams&, KVVector<tagVMMsgData>&);
  VMMsgcenter* store = center;
  auto page = [store, &times](StoreQuery query, const std::string& appId, const std::string& keyword, int offset) {
    tagVMMsgDBOperationParams p;
    p.userId = u("u1");
    p.appId = u(appId);
    p.keyword = u(keyword);
    p.offset = offset;
    p.limit = 8;
    // A fresh vector for each page, since a query past the last row leaves its output untouched
    // and old rows would look like hits.
    KVVector<tagVMMsgData> found;
    (store->*query)(p, found);
    return times(found);
  };
  // Covers a first page, a later one and one past the end. The listing has 27 matching rows and
  // the search 10, so offset 7 gives 8 and 3 rows, and offset 30 gives none.
  for (int offset : {0, 7, 30}) {
    EXPECT_EQ(page(&VMMsgcenter::GetMsgDataByRead, "app-1", "", offset),
              expected([](const Row& r) { return r.user == "u1" && r.app == "app-1" && r.read != "3"; }, offset, 8))
        << "listing at offset " << offset;
    EXPECT_EQ(page(&VMMsgcenter::GetMsgDataByMsgContext, "", "续保", offset),
              expected(
                  [](const Row& r) {
                    return r.user == "u1" && r.read != "3" && r.content.find("续保") != std::string::npos;
                  },
                  offset, 8))
        << "search at offset " << offset;
  }

  // Still a plain file: bare SQLite checks it and adds a row as older code did,
  // and the store finds that row through its indexes.
  EXPECT_EQ(RawFile(path).column("PRAGMA integrity_check"), std::vector<std::u16string>{u"ok"});
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare16_v2(db, u"INSERT INTO velmora_messagecenter (pullMessageId, isReaded, appId, msgTime, "
                                     u"userId, isProtected) VALUES (?, '1', ?, '20990101000000', ?, '')",
                                 -1, &insert, nullptr),
            SQLITE_OK);
  // Written by hand in stored form: "d" is the first unit of the default key "device-0001". The
  // state and the time in the statement stay plain, as the store keeps them.
  const std::u16string values[] = {scrambled(u"late", u'd'), scrambled(u"app-1", u'd'), scrambled(u"u1", u'd')};
  for (int i = 0; i < 3; ++i)
    sqlite3_bind_text16(insert, i + 1, values[i].data(), static_cast<int>(values[i].size() * 2), SQLITE_TRANSIENT);
  // The values were bound with their length in bytes, two per unit, and SQLITE_TRANSIENT made
  // SQLite copy them.
  EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
  sqlite3_finalize(insert);
  sqlite3_close(db);
  tagVMMsgDBOperationParams p;
  p.userId = u("u1");
  p.appId = u("app-1");
  p.offset = 0;
  // The year 2099 is later than any other row, so a page of one must hold exactly the row added
  // from outside.
  p.limit = 1;
  KVVector<tagVMMsgData> newest;
  ASSERT_EQ(center->GetMsgDataByRead(p, newest), 1);
  EXPECT_EQ(ids(newest), std::vector<std::string>{"late"});
  p.pullMessageId = u("late");
  EXPECT_EQ(center->GetMsgDataByPullmsgidAndUserId(p, newest), 1);
}

}  // namespace
}  // namespace vmmsg_testing
