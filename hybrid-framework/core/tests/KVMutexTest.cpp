/*
 * Tests KVMutex for timed locking, recursion and mutual exclusion. Holder keeps the mutex locked
 * on a second thread, so that Lock on the test thread has to wait or give up. KVTime's sleeper is
 * replaced in the timed tests, which lets them count the waits without spending real time.
 */
#include "hybrid-framework/core/base/KVMutex.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/core/base/KVTime.h"
#include "testing/support/PlatformTest.h"

namespace _jq_kv {
namespace {

// Holds a KVMutex on another thread until released.
class Holder {
 public:
  // The constructor returns only once the thread owns the mutex, so a test can rely on contention
  // from its next line on.
  explicit Holder(KVMutex& mutex) : thread_([this, &mutex] {
      mutex.Lock(KV_INFINITE);
      {
        std::lock_guard<std::mutex> lock(m_);
        held_ = true;
      }
      cv_.notify_all();
      std::unique_lock<std::mutex> lock(m_);
      // The predicate covers a release that comes before this wait begins; a bare wait would miss
      // that notification and hang.
      cv_.wait(lock, [this] { return release_; });
      mutex.Unlock();
    }) {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return held_; });
  }
  // Returns after the thread has unlocked and ended. A second call does no harm, which matters
  // because the destructor calls it again after a test has released early.
  void release() {
    {
      std::lock_guard<std::mutex> lock(m_);
      release_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  ~Holder() { release(); }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool held_ = false;
  bool release_ = false;
  // Declared last because members are initialised in this order: the thread uses the other members
  // as soon as it starts.
  std::thread thread_;
};

class KVMutexTest : public platform::testing::PlatformTest {};

TEST_F(KVMutexTest, TimedLockGivesUpWhenTheTimeRunsOut) {
  struct Case {
    KVUInt32 milliseconds;
    int waits;
  };
  // Waits of 10 ms while at least 10 ms remain; the time is read as a signed value.
  const std::vector<Case> cases = {{0, 0}, {5, 0}, {10, 1}, {25, 2}, {0xFFFFFFFEu, 0}};
  for (const auto& c : cases) {
    KVMutex mutex;
    Holder holder(mutex);
    std::vector<KVUInt32> sleeps;
    KVTime::SetSleeper([&](KVUInt32 us) { sleeps.push_back(us); });
    EXPECT_EQ(mutex.Lock(c.milliseconds), 0) << c.milliseconds;
    EXPECT_EQ(static_cast<int>(sleeps.size()), c.waits) << c.milliseconds;
    for (KVUInt32 us : sleeps) EXPECT_EQ(us, 10000u);
    KVTime::SetSleeper(nullptr);
  }
}

TEST_F(KVMutexTest, TimedLockSucceedsWhenReleasedDuringTheWait) {
  KVMutex mutex;
  Holder holder(mutex);
  int waits = 0;
  KVTime::SetSleeper([&](KVUInt32) {
    // Because release joins the holder, the mutex is already free when the second simulated wait
    // returns.
    if (++waits == 2) holder.release();
  });
  EXPECT_EQ(mutex.Lock(100), 1);
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(mutex.Unlock(), 1);
}

TEST_F(KVMutexTest, RecursiveAndPlainKinds) {
  KVMutex recursive(KVMutex::KV_MUTEX_RECURSIVE);
  EXPECT_EQ(recursive.Lock(KV_INFINITE), 1);
  EXPECT_EQ(recursive.Lock(0), 1);  // the owner may lock again
  EXPECT_EQ(recursive.Unlock(), 1);
  EXPECT_EQ(recursive.Unlock(), 1);

  KVMutex plain;
  EXPECT_EQ(plain.Lock(KV_INFINITE), 1);
  EXPECT_EQ(plain.Lock(0), 0);  // not even the owner
  EXPECT_EQ(plain.Unlock(), 1);
  EXPECT_EQ(plain.Lock(0), 1);
  EXPECT_EQ(plain.Unlock(), 1);
}

TEST_F(KVMutexTest, GuardsACounterAcrossThreads) {
  KVMutex mutex;
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        KVMutexLocker lock(mutex);
        // A plain int, so updates could be lost if the lock did not exclude the other threads.
        ++counter;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 4000);
}

}  // namespace
}  // namespace _jq_kv
