#pragma once
// One database used only through one serial queue, from any thread: each
// block runs on the queue, one at a time, while its caller waits.
//
// A block may not use its own queue again, directly or through another queue's
// block (that would wait for itself): such a call does not run its block,
// logs "inDatabase: was called reentrantly on the same queue, which would lead
// to a deadlock" and answers that it did not run.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "hybrid-framework/database/KVInterface_Database.h"
#include "platform/foundation/DispatchQueue.h"

// How an inTransaction call ended.
enum class KVTransactionResult {
  Committed,   // the block ran and its changes are stored
  RolledBack,  // the block ran and asked for a roll-back; nothing it did stays
  Failed,      // the transaction could not begin or commit (nothing stays), or the queue is closed
  Refused,     // called from within a block of this queue; the block did not run
};

class KVInterface_DataBaseQueue : public std::enable_shared_from_this<KVInterface_DataBaseQueue> {
 public:
  using DatabaseBlock = std::function<void(const std::shared_ptr<KVInterface_Database>& db)>;
  using TransactionBlock = std::function<void(const std::shared_ptr<KVInterface_Database>& db, bool& rollback)>;

  // Opens the database dbPath + dbFileName (see KVDataBaseCore) on a new
  // serial queue named "KV_DBQ.<KVInterface_DataBaseQueue: 0x...>".
  static std::shared_ptr<KVInterface_DataBaseQueue> initWithPath(const std::string& dbPath,
                                                                 const std::string& dbFileName);
  ~KVInterface_DataBaseQueue();
  KVInterface_DataBaseQueue(const KVInterface_DataBaseQueue&) = delete;
  KVInterface_DataBaseQueue& operator=(const KVInterface_DataBaseQueue&) = delete;

  // Runs the block on the queue with the database (null once the queue is
  // closed) and waits for it. False when the call was refused as re-entrant
  // (or the block threw); the block did not run, or did not finish.
  bool inDatabase(const DatabaseBlock& block);

  // On the queue: begins a transaction, runs the block with `rollback` false,
  // then rolls back when the block set it, else commits. When the begin or the
  // commit fails the block's changes are rolled back and Failed is answered;
  // after close the block runs with a null database and Failed is answered.
  KVTransactionResult inTransaction(const TransactionBlock& block);

  // Closes the database for good; later blocks receive a null database.
  void close();

  // The database (null once closed). Use it only inside this queue's blocks.
  std::shared_ptr<KVInterface_Database> database() const;
  const std::shared_ptr<platform::DispatchQueue>& queue() const { return queue_; }

  // "<KVInterface_DataBaseQueue: 0x...>", unique per object.
  std::string description() const;

 private:
  KVInterface_DataBaseQueue() = default;
  // Runs `work` on the queue and waits; false (and `work` not run) when this
  // queue is already running the calling code.
  bool runOnQueue(const std::function<void()>& work);

  mutable std::mutex mutex_;  // guards database_ for the accessor; blocks take it on the queue
  std::shared_ptr<KVInterface_Database> database_;
  std::shared_ptr<platform::DispatchQueue> queue_;
};
