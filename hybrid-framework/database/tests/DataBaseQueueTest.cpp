/*
 * Tests the database queue against real SQLite files in the test's sandbox. SetUp gives each test
 * a queue whose database has an empty table t, and rows() counts that table through the queue to
 * show what a transaction left behind. The tests cover naming, commit and roll-back, failing and
 * throwing blocks, re-entrant calls, closing and many callers at once. Flags set inside the blocks
 * tell whether a block ran at all.
 */
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/database/KVInterface_DataBaseQueue.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "testing/support/PlatformTest.h"

namespace {

using DB = std::shared_ptr<KVInterface_Database>;

// Must stay equal to the text the queue logs, since the re-entry test searches the log for it.
const char* const kReentrant = "inDatabase: was called reentrantly on the same queue, which would lead to a deadlock";

class DataBaseQueueTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Turns on the category the queue logs under, which the re-entry test reads.
    platform::log::setEnabled("hybrid", true);
    queue_ = makeQueue("/queue.sqlite");
  }

  // Each name may be used once per test, because CREATE TABLE fails when t already exists. A
  // failing ASSERT_TRUE leaves only the lambda, so q is returned all the same.
  std::shared_ptr<KVInterface_DataBaseQueue> makeQueue(const std::string& name) {
    auto q = KVInterface_DataBaseQueue::initWithPath(sandboxRoot() + "/Documents/db", name);
    q->inDatabase([](const DB& db) { ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (id integer, name text)")); });
    return q;
  }

  // count(*) gives one row even for an empty table, so 0 means no rows, while -1 means that the
  // block did not run or the query failed.
  int rows(KVInterface_DataBaseQueue& q) {
    int n = -1;
    q.inDatabase([&](const DB& db) {
      auto r = db->executeQuery("SELECT count(*) FROM t");
      n = r ? r->getIntValue(0) : -1;
    });
    return n;
  }

  std::shared_ptr<KVInterface_DataBaseQueue> queue_;
};

TEST_F(DataBaseQueueTest, QueueIsNamedAfterItsObject) {
  auto other = makeQueue("/other.sqlite");
  const std::string& label = queue_->queue()->label();
  EXPECT_EQ(label, "KV_DBQ." + queue_->description());
  // rfind from position 0 can match only at the start, so this is a prefix test; the address after
  // 0x differs from run to run.
  EXPECT_EQ(label.rfind("KV_DBQ.<KVInterface_DataBaseQueue: 0x", 0), 0u) << label;
  EXPECT_NE(label, other->queue()->label());
}

TEST_F(DataBaseQueueTest, BlocksRunOnTheQueueWhileTheCallerWaits) {
  bool onQueue = false;
  EXPECT_TRUE(queue_->inDatabase([&](const DB& db) {
    onQueue = queue_->queue()->isCurrent();
    // The quote in O'Neil would end an SQL literal; as a bound value it needs no escaping, here or
    // in the query below.
    EXPECT_TRUE(db->executeUpdate("INSERT INTO t (id, name) VALUES (?, ?)", {1, "O'Neil"}));
  }));
  EXPECT_TRUE(onQueue);
  // Stays without a value when the query finds no row, which the comparison below tells from an
  // empty name.
  std::optional<std::string> name;
  queue_->inDatabase([&](const DB& db) {
    auto r = db->executeQuery("SELECT name FROM t WHERE name = ?", {"O'Neil"});
    if (r) name = r->getStringValue(0);
  });
  EXPECT_EQ(name, "O'Neil");
}

TEST_F(DataBaseQueueTest, TransactionCommitsOrRollsBack) {
  auto result = queue_->inTransaction([](const DB& db, bool& rollback) {
    EXPECT_FALSE(rollback);
    EXPECT_TRUE(db->isInTransaction());
    db->executeUpdate("INSERT INTO t (id) VALUES (1)");
    db->executeUpdate("INSERT INTO t (id) VALUES (2)");
    // Set last, after both inserts: the flag is read when the block returns, so rows 1 and 2 are
    // both undone and the count is 0.
    rollback = true;
  });
  EXPECT_EQ(result, KVTransactionResult::RolledBack);
  EXPECT_EQ(rows(*queue_), 0);

  result = queue_->inTransaction([](const DB& db, bool&) { db->executeUpdate("INSERT INTO t (id) VALUES (3)"); });
  EXPECT_EQ(result, KVTransactionResult::Committed);
  EXPECT_EQ(rows(*queue_), 1);
}

TEST_F(DataBaseQueueTest, AFailedCommitLeavesNothing) {
  queue_->inDatabase([](const DB& db) {
    ASSERT_TRUE(db->executeUpdate("PRAGMA foreign_keys = ON"));
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE parent (id integer primary key)"));
    // A deferred key is checked at commit and not at the insert, which lets the block finish
    // normally and makes the commit the step that fails.
    ASSERT_TRUE(db->executeUpdate(
        "CREATE TABLE child (pid integer REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)"));
  });
  auto result = queue_->inTransaction([](const DB& db, bool&) {
    db->executeUpdate("INSERT INTO t (id) VALUES (1)");
    db->executeUpdate("INSERT INTO child VALUES (42)");  // no parent 42: the commit fails
  });
  EXPECT_EQ(result, KVTransactionResult::Failed);
  // The row put into t was valid by itself, but it goes with the failed transaction.
  EXPECT_EQ(rows(*queue_), 0);
  // Starts as true so that the check fails if the block never runs.
  bool open = true;
  queue_->inDatabase([&](const DB& db) { open = db->isInTransaction(); });
  EXPECT_FALSE(open);
}

TEST_F(DataBaseQueueTest, ATransactionThatCannotBeginDoesNotRunItsBlock) {
  // SQLite does not nest BEGIN, so the transaction left open here makes the one inTransaction
  // tries to begin fail.
  queue_->inDatabase([](const DB& db) { ASSERT_TRUE(db->beginTransaction()); });  // left open
  bool ran = false;
  EXPECT_EQ(queue_->inTransaction([&](const DB&, bool& rollback) {
    ran = true;
    // Were the block to run, this would ask for a roll-back and end the transaction left open
    // above.
    rollback = true;
  }),
            KVTransactionResult::Failed);
  EXPECT_FALSE(ran);
  bool open = false;
  queue_->inDatabase([&](const DB& db) {
    open = db->isInTransaction();  // the other transaction was not touched
    // Ends the leftover transaction after its state has been recorded.
    db->rollbackTransaction();
  });
  EXPECT_TRUE(open);
}

TEST_F(DataBaseQueueTest, AThrowingBlockIsRolledBackAndReported) {
  auto result = queue_->inTransaction([](const DB& db, bool&) {
    db->executeUpdate("INSERT INTO t (id) VALUES (1)");
    throw std::runtime_error("block failed");
  });
  EXPECT_EQ(result, KVTransactionResult::Failed);
  // An int is not a std::exception, so this also shows that thrown values of other types are
  // caught on the queue.
  EXPECT_FALSE(queue_->inDatabase([](const DB&) { throw 1; }));
  EXPECT_EQ(rows(*queue_), 0);
}

TEST_F(DataBaseQueueTest, ReentryIsRefusedAndReported) {
  platform::log::Capture log;
  bool innerRan = false;
  // These start with the opposite of what is expected, so an inner call that gave no answer would
  // not pass.
  bool innerAnswer = true;
  KVTransactionResult innerTransaction = KVTransactionResult::Committed;
  // The outer call still answers true: a refused inner call does not disturb the block around it.
  EXPECT_TRUE(queue_->inDatabase([&](const DB&) {
    innerAnswer = queue_->inDatabase([&](const DB&) { innerRan = true; });
    innerTransaction = queue_->inTransaction([&](const DB&, bool&) { innerRan = true; });
  }));
  EXPECT_FALSE(innerRan);
  EXPECT_FALSE(innerAnswer);
  EXPECT_EQ(innerTransaction, KVTransactionResult::Refused);
  EXPECT_TRUE(log.contains(kReentrant));

  // From inside a transaction, too; the transaction itself still commits.
  innerRan = false;
  auto result = queue_->inTransaction([&](const DB& db, bool&) {
    db->executeUpdate("INSERT INTO t (id) VALUES (1)");
    // The refusal comes before any work is queued, so the open transaction is untouched and its
    // one row is committed.
    innerAnswer = queue_->inDatabase([&](const DB&) { innerRan = true; });
  });
  EXPECT_EQ(result, KVTransactionResult::Committed);
  EXPECT_FALSE(innerRan);
  EXPECT_FALSE(innerAnswer);
  EXPECT_EQ(rows(*queue_), 1);
}

TEST_F(DataBaseQueueTest, AnotherQueueRunsInsideButTheWayBackIsRefused) {
  auto other = makeQueue("/other.sqlite");
  bool otherRan = false;
  bool backRan = false;
  bool backAnswer = true;
  queue_->inDatabase([&](const DB&) {
    // A different queue may be used from inside a block; its work carries the chain {queue_,
    // other}.
    EXPECT_TRUE(other->inDatabase([&](const DB& db) {
      otherRan = db != nullptr;
      // Back to the first queue, which is waiting for this block.
      backAnswer = queue_->inDatabase([&](const DB&) { backRan = true; });
    }));
  });
  EXPECT_TRUE(otherRan);
  EXPECT_FALSE(backRan);
  EXPECT_FALSE(backAnswer);
  // The chain is forgotten once the blocks are done.
  EXPECT_TRUE(other->inDatabase([](const DB&) {}));
}

TEST_F(DataBaseQueueTest, AfterCloseBlocksReceiveNoDatabase) {
  // Closing drops the database but not the serial queue, so the calls below are still served.
  queue_->close();
  EXPECT_EQ(queue_->database(), nullptr);
  bool ran = false;
  EXPECT_TRUE(queue_->inDatabase([&](const DB& db) {
    ran = true;
    EXPECT_EQ(db, nullptr);
  }));
  EXPECT_TRUE(ran);
  ran = false;
  // The block runs once with null, yet the answer is Failed, since nothing could be committed.
  EXPECT_EQ(queue_->inTransaction([&](const DB& db, bool&) {
    ran = true;
    EXPECT_EQ(db, nullptr);
  }),
            KVTransactionResult::Failed);
  EXPECT_TRUE(ran);
  queue_->close();  // twice is harmless
}

TEST_F(DataBaseQueueTest, CallersOnManyThreadsAreServedOneAtATime) {
  constexpr int kCallers = 16;
  std::atomic<int> done{0};
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::vector<std::thread> callers;
  for (int i = 0; i < kCallers; ++i) {
    // `i` is captured by value because the loop changes it while the threads run.
    callers.emplace_back([&, i] {
      queue_->inTransaction([&](const DB& db, bool&) {
        // fetch_add returns the count before the addition, so anything but 0 means another block
        // was inside at that moment.
        if (inside.fetch_add(1) != 0) overlapped = true;
        db->executeUpdate("INSERT INTO t (id, name) VALUES (?, ?)", {i, "caller " + std::to_string(i)});
        inside.fetch_sub(1);
      });
      // Counted after inTransaction has returned, so 16 means that each caller has been served.
      done.fetch_add(1);
    });
  }
  // Waits at most 10 seconds for the callers before the joins.
  EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return done.load() == kCallers; }, 10.0));
  for (auto& t : callers) t.join();
  EXPECT_FALSE(overlapped);
  // Each of the 16 callers inserts one row, so a lower count would mean a lost or failed
  // transaction.
  EXPECT_EQ(rows(*queue_), kCallers);
}

}  // namespace
