/*
 * Serialises access to one database by running each block on a serial dispatch queue while the
 * caller waits. inDatabase, inTransaction and close all go through runOnQueue, which first refuses
 * a call that would wait for itself. The queues being waited for travel with the work in a
 * thread-local chain. close() takes the database away but keeps the queue, so later blocks still
 * run, with null.
 */
#include "hybrid-framework/database/KVInterface_DataBaseQueue.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/foundation/Log.h"

namespace {

constexpr const char* kLog = "hybrid";
constexpr const char* kReentrant = "inDatabase: was called reentrantly on the same queue, which would lead to a deadlock";

// Marks each queue with the object it belongs to.
const char kQueueKey = 0;

// The database queues whose blocks the running code is nested in, carried
// from the waiting thread to the thread that runs the block, so that a block
// reaching its own queue through another queue's block is caught too.
thread_local std::vector<const KVInterface_DataBaseQueue*> tActiveQueues;

struct ActiveScope {
  // The initialiser moves the thread's former chain into `saved` before the body installs the new
  // one; the destructor puts it back, also when the work throws.
  explicit ActiveScope(std::vector<const KVInterface_DataBaseQueue*> chain) : saved(std::move(tActiveQueues)) {
    tActiveQueues = std::move(chain);
  }
  ~ActiveScope() { tActiveQueues = std::move(saved); }
  std::vector<const KVInterface_DataBaseQueue*> saved;
};

}  // namespace

std::shared_ptr<KVInterface_DataBaseQueue> KVInterface_DataBaseQueue::initWithPath(const std::string& dbPath,
                                                                                   const std::string& dbFileName) {
  std::shared_ptr<KVInterface_DataBaseQueue> q(new KVInterface_DataBaseQueue());
  q->database_ = KVInterface_Database::initWithPath(dbPath, dbFileName);
  // A failed open is only logged; the caller still gets a queue, holding a database that is not
  // open.
  if (!q->database_->open()) APP_LOG_WARNING(kLog, "database queue could not open its database");
  q->queue_ = platform::DispatchQueue::createSerial("KV_DBQ." + q->description());
  q->queue_->setSpecific(&kQueueKey, q.get());
  return q;
}

KVInterface_DataBaseQueue::~KVInterface_DataBaseQueue() {
  // The dispatch queue is shared through queue() and may outlive this object, so its pointer back
  // is cleared.
  if (queue_) queue_->setSpecific(&kQueueKey, nullptr);
}

std::string KVInterface_DataBaseQueue::description() const {
  char text[64];
  std::snprintf(text, sizeof text, "<KVInterface_DataBaseQueue: %p>", static_cast<const void*>(this));
  return text;
}

std::shared_ptr<KVInterface_Database> KVInterface_DataBaseQueue::database() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return database_;
}

bool KVInterface_DataBaseQueue::runOnQueue(const std::function<void()>& work) {
  // The first two tests see only the queue running this code; the chain also finds queues further
  // out that wait for it.
  bool nested = queue_->isCurrent() || platform::DispatchQueue::getCurrentSpecific(&kQueueKey) == this ||
                std::find(tActiveQueues.begin(), tActiveQueues.end(), this) != tActiveQueues.end();
  if (nested) {
    APP_LOG(kLog, kReentrant);
    return false;
  }
  // Copied here because the block may run on another thread, whose thread-local chain is its own.
  // A block of A that calls B passes on {A, B}, so a call back to A is found.
  auto chain = tActiveQueues;
  chain.push_back(this);
  queue_->sync([&] {
    ActiveScope scope(chain);
    work();
  });
  return true;
}

bool KVInterface_DataBaseQueue::inDatabase(const DatabaseBlock& block) {
  if (!block) return false;
  bool finished = false;
  bool ran = runOnQueue([&] {
    try {
      block(database());
      finished = true;
    } catch (...) {
      APP_LOG(kLog, "a database block ended with an exception");
    }
  });
  return ran && finished;
}

// `result` stays Failed unless a roll-back or commit succeeds, so the early returns below need not
// set it.
KVTransactionResult KVInterface_DataBaseQueue::inTransaction(const TransactionBlock& block) {
  if (!block) return KVTransactionResult::Failed;
  KVTransactionResult result = KVTransactionResult::Failed;
  bool ran = runOnQueue([&] {
    std::shared_ptr<KVInterface_Database> db = database();
    bool rollback = false;
    try {
      if (!db) {
        block(nullptr, rollback);
        return;
      }
      if (!db->beginTransaction()) {
        // Without a transaction of its own the block's changes could neither
        // be rolled back nor kept apart from a transaction left open elsewhere.
        APP_LOG_WARNING(kLog, "transaction could not begin; the block was not run");
        return;
      }
      block(db, rollback);
    } catch (...) {
      APP_LOG(kLog, "a transaction block ended with an exception; it was rolled back");
      // The exception may come after the block has ended the transaction itself, or with a null
      // database, so both are checked first.
      if (db && db->isInTransaction()) db->rollbackTransaction();
      return;
    }
    if (rollback) {
      if (db->rollbackTransaction())
        result = KVTransactionResult::RolledBack;
      else
        APP_LOG_WARNING(kLog, "transaction could not be rolled back");
    } else if (db->commitTransaction()) {
      result = KVTransactionResult::Committed;
    } else {
      APP_LOG_WARNING(kLog, "transaction could not be committed; it was rolled back");
      db->rollbackTransaction();
    }
  });
  return ran ? result : KVTransactionResult::Refused;
}

// Being queued, the close waits for blocks ahead of it. From inside a block of this queue it is
// refused, and the database stays open.
void KVInterface_DataBaseQueue::close() {
  runOnQueue([&] {
    std::shared_ptr<KVInterface_Database> db;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The move leaves database_ null, so a second close finds nothing to do; the lock is
      // released before the database closes.
      db = std::move(database_);
    }
    if (db) db->close();
  });
}
