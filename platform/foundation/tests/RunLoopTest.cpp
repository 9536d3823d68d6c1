/*
 * Drives the main run loop with a manual clock that advance moves forward, so timers, delayed
 * calls and display links run at exact times without real waiting. Posted work, timed work and an
 * external event source meet in this one loop, and the tests record what ran and in which order.
 * Dispatch queues also use real threads, so tests of those join, sync or wait for the worker
 * queues before they read results.
 */
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

class RunLoopTest : public testing::PlatformTest {
 protected:
  RunLoop& loop = RunLoop::main();
  std::vector<std::string> log;
};

TEST_F(RunLoopTest, TimedWorkRunsInTimeOrderAcrossKinds) {
  auto common = Timer::timer(10, false, [&](Timer&) { log.push_back("timer10"); });
  // A timer made this way does nothing until it is added to the loop, unlike one from
  // scheduledTimer.
  common->addToRunLoop(RunLoop::Mode::Common);
  dispatchAfterOnMain(2.5, [&] { log.push_back("after2.5"); });
  int target = 0;
  loop.performAfter(&target, "show", 1, [&] { log.push_back("perform1"); });
  loop.post([&] { log.push_back("now"); });
  double before = loop.now();

  // Stops just short of 10, so the timer is still waiting. The others ran by due time (0, 1, 2.5),
  // not in the order they were set up.
  loop.advance(9.999);
  EXPECT_EQ(log, (std::vector<std::string>{"now", "perform1", "after2.5"}));
  EXPECT_TRUE(common->isValid());
  // Completes the 10 seconds; a one-shot timer becomes invalid by firing.
  loop.advance(0.001);
  EXPECT_EQ(log.back(), "timer10");
  EXPECT_FALSE(common->isValid());
  EXPECT_DOUBLE_EQ(loop.now() - before, 10.0);
}

TEST_F(RunLoopTest, WorkSeesTheClockAtItsDueTime) {
  double seen = -1;
  double start = loop.now();
  loop.postAfter(3, [&] { seen = loop.now() - start; });
  // The clock halts at 3 to run the work and then goes on to 5, so the work reads its own due time
  // and not the end of the advance.
  loop.advance(5);
  EXPECT_DOUBLE_EQ(seen, 3.0);
  EXPECT_DOUBLE_EQ(clock::wallNow(), kStartWallTime + 5.0);
}

TEST_F(RunLoopTest, WorkPostedWhileRunningAtTheSameInstantRunsInOrder) {
  loop.postAfter(1, [&] {
    log.push_back("a");
    loop.post([&] { log.push_back("c"); });
    // Falls due at the same instant as "b" but was added later, so it runs after it.
    loop.postAfter(0, [&] { log.push_back("d"); });
  });
  loop.postAfter(1, [&] { log.push_back("b"); });
  loop.advance(1);
  // Main-queue work posted by "a" runs before the next timed item.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b", "d"}));
}

TEST_F(RunLoopTest, CancelPerformsByTargetAndSelector) {
  int a = 0, b = 0;
  loop.performAfter(&a, "x", 1, [&] { log.push_back("a.x"); });
  loop.performAfter(&a, "y", 1, [&] { log.push_back("a.y"); });
  loop.performAfter(&b, "x", 1, [&] { log.push_back("b.x"); });
  // Matches target and name together: "y" of the same target stays, and so does "x" of the other
  // one.
  loop.cancelPerforms(&a, "x");
  loop.advance(0.5);
  loop.performAfter(&a, "z", 1, [&] { log.push_back("a.z"); });
  // Without a name, everything waiting for the target is cancelled, here "y" and the later "z".
  loop.cancelPerforms(&a);
  loop.advance(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b.x"}));
}

TEST_F(RunLoopTest, DefaultModeWorkWaitsWhileTracking) {
  auto def = Timer::scheduledTimer(1, false, [&](Timer&) { log.push_back("default"); });
  auto com = Timer::timer(1, false, [&](Timer&) { log.push_back("common"); });
  com->addToRunLoop(RunLoop::Mode::Common);
  // A scheduled timer belongs to the default mode, so while tracking only the timer in the common
  // modes fires.
  loop.setCurrentMode(RunLoop::Mode::Tracking);
  loop.advance(2);
  EXPECT_EQ(log, (std::vector<std::string>{"common"}));
  loop.setCurrentMode(RunLoop::Mode::Default);
  // The default timer fell due at 1 and the clock stands at 2, so it runs as soon as the mode
  // allows, with no further advance.
  loop.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"common", "default"}));
}

TEST_F(RunLoopTest, RepeatingTimerKeepsItsTargetUntilInvalidated) {
  auto target = std::make_shared<int>(7);
  std::weak_ptr<int> weakTarget = target;
  int fires = 0;
  std::weak_ptr<Timer> weakTimer;
  {
    auto t = Timer::scheduledTimer(0.5, true, [&](Timer& timer) {
      // Invalidating from inside the callback is allowed. The third call comes at 1.5 seconds;
      // without this, the advance by 10 would bring 20 more calls instead of one.
      if (++fires == 3) timer.invalidate();
    }, target);
    weakTimer = t;
  }
  target.reset();
  // The test holds neither timer nor target any longer; the loop keeps the timer and the timer
  // keeps the target.
  EXPECT_FALSE(weakTarget.expired());
  loop.advance(1.0);
  EXPECT_EQ(fires, 2);
  loop.advance(10);
  EXPECT_EQ(fires, 3);
  EXPECT_TRUE(weakTarget.expired());
  EXPECT_TRUE(weakTimer.expired());
}

TEST_F(RunLoopTest, AResetOfTheLoopReleasesWaitingTimersAndTheirTargets) {
  auto target = std::make_shared<int>(7);
  std::weak_ptr<int> weakTarget = target;
  std::weak_ptr<Timer> oneShot, repeating;
  std::weak_ptr<DisplayLink> weakLink;
  int frames = 0;
  {
    // Due at 5, so it is still waiting after the advance by 2, while the repeating timer has fired
    // and stays scheduled.
    oneShot = Timer::scheduledTimer(5, false, [](Timer&) {}, target);
    repeating = Timer::scheduledTimer(1, true, [](Timer&) {}, target);
    auto link = DisplayLink::create([&](DisplayLink&) { ++frames; });
    link->addToRunLoop();
    weakLink = link;
  }
  target.reset();
  loop.advance(2);
  // The running loop keeps them, and their target, until they are invalidated.
  EXPECT_FALSE(oneShot.expired());
  EXPECT_FALSE(repeating.expired());
  EXPECT_FALSE(weakLink.expired());
  EXPECT_FALSE(weakTarget.expired());
  EXPECT_GT(frames, 0);
  // The loop held the last references, so dropping them frees timers, link and target at once.
  loop.reset();
  EXPECT_TRUE(oneShot.expired());
  EXPECT_TRUE(repeating.expired());
  EXPECT_TRUE(weakLink.expired());
  EXPECT_TRUE(weakTarget.expired());
}

TEST_F(RunLoopTest, FireRunsNowAndKeepsTheSchedule) {
  int fires = 0;
  auto t = Timer::scheduledTimer(1, true, [&](Timer&) { ++fires; });
  // An extra call on top of the schedule: the regular one still comes at 1 second, which makes
  // two.
  t->fire();
  EXPECT_EQ(fires, 1);
  loop.advance(1);
  EXPECT_EQ(fires, 2);
  t->invalidate();
  // Firing an invalidated timer does nothing, so the count stays at 2.
  t->fire();
  loop.advance(5);
  EXPECT_EQ(fires, 2);
}

TEST_F(RunLoopTest, DisplayLinkDeliversSixtyFramesASecondAndPauses) {
  int frames = 0;
  auto link = DisplayLink::create([&](DisplayLink&) { ++frames; });
  link->addToRunLoop();
  // The tiny extra makes sure the sixtieth frame, due at one second, is reached even if adding up
  // sixtieths rounds slightly high.
  loop.advance(1.0 + 1e-9);
  EXPECT_EQ(frames, 60);
  link->setPaused(true);
  loop.advance(1);
  EXPECT_EQ(frames, 60);
  link->setPaused(false);
  loop.advance(0.5 + 1e-9);
  // Half a second brings 30 frames, 60 + 30 = 90; the paused second is not made up for.
  EXPECT_EQ(frames, 90);
  link->invalidate();
  loop.advance(1);
  EXPECT_EQ(frames, 90);
}

TEST_F(RunLoopTest, WorkFromOtherThreadsJoinsTheMainQueueInOrder) {
  std::vector<int> seen;
  std::thread worker([&] {
    // The index is copied because the blocks run after the loop has ended. The vector needs no
    // lock, since only main-thread blocks touch it until the test reads it there.
    for (int i = 0; i < 100; ++i) DispatchQueue::main()->async([&seen, i] {
      EXPECT_TRUE(RunLoop::isMainThread());
      seen.push_back(i);
    });
  });
  worker.join();
  ASSERT_TRUE(loop.runUntil([&] { return seen.size() == 100; }));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

// A stand-in for another library's event loop: events another thread hands
// it, run when the run loop dispatches it; a wait ends when it is woken.
class FakeSource {
 public:
  void add(std::function<void()> event) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back(std::move(event));
    }
    cv.notify_all();
  }
  // Runs at most one event and tells whether it did. It waits only when nothing is ready and the
  // wait is positive.
  bool dispatch(double wait) {
    std::function<void()> event;
    {
      std::unique_lock<std::mutex> lock(mutex);
      // Testing the woken flag as well means a wake that came before the wait began still ends it.
      if (events.empty() && wait > 0) cv.wait_for(lock, std::chrono::duration<double>(wait), [&] { return !events.empty() || woken; });
      woken = false;
      if (events.empty()) return false;
      // The event is moved out under the lock but run after the lock is released, because an event
      // may call add or wake, which take the same mutex.
      event = std::move(events.front());
      events.pop_front();
    }
    event();
    return true;
  }
  void wake() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Set under the mutex so that a waiter cannot miss it between testing the condition and
      // going to sleep.
      woken = true;
      ++wakes;
    }
    cv.notify_all();
  }
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::function<void()>> events;
  bool woken = false;
  int wakes = 0;
};

TEST_F(RunLoopTest, AnExternalSourcesEventsInterleaveWithTheLoopsWork) {
  FakeSource source;
  // Hands the loop two functions: one runs a ready event or waits for one, the other ends such a
  // wait from another thread. Both refer to the local source, so they must be cleared before it
  // goes out of scope, as the last line does.
  loop.setExternalSource({[&](double wait) { return source.dispatch(wait); }, [&] { source.wake(); }});
  // Idle work runs the source's ready events after the loop's own.
  source.add([&] { log.push_back("source 1"); });
  loop.post([&] {
    log.push_back("main 1");
    source.add([&] { log.push_back("source 2"); });
    loop.post([&] { log.push_back("main 2"); });
  });
  loop.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"main 1", "main 2", "source 1", "source 2"}));

  // A wait for an event of another thread happens in the source; work posted
  // meanwhile wakes it.
  log.clear();
  std::thread worker([&] {
    source.add([&] {
      log.push_back("from the worker");
      // Posts from yet another thread, so the loop may already be waiting in the source when the
      // work arrives. Without the wake, that work could sit until the wait ran out.
      std::thread([&] { loop.post([&] { log.push_back("posted back"); }); }).detach();
    });
  });
  EXPECT_TRUE(loop.runUntil([&] { return log.size() == 2; }, 10));
  worker.join();
  EXPECT_EQ(log, (std::vector<std::string>{"from the worker", "posted back"}));
  EXPECT_GT(source.wakes, 0);
  loop.setExternalSource({});
}

TEST_F(RunLoopTest, SerialQueueKnowsWhenItIsCurrent) {
  auto q = DispatchQueue::createSerial("KV_DBQ.test");
  auto other = DispatchQueue::createSerial("other");
  EXPECT_FALSE(q->isCurrent());
  EXPECT_TRUE(DispatchQueue::main()->isCurrent());
  // Each flag starts at the opposite of its expected value, so a block that did not run would fail
  // the checks.
  bool inside = false, otherInside = true, mainInside = true, nested = false;
  q->sync([&] {
    inside = q->isCurrent();
    otherInside = other->isCurrent();
    // An idle queue runs the block on the calling main thread, yet the main queue does not count
    // as current: the answer follows the queue and not the thread.
    mainInside = DispatchQueue::main()->isCurrent();
    q->sync([&] { nested = true; });  // runs in place rather than dead-locking
  });
  EXPECT_TRUE(inside);
  EXPECT_FALSE(otherInside);
  EXPECT_FALSE(mainInside);
  EXPECT_TRUE(nested);
}

TEST_F(RunLoopTest, SerialQueueRunsBlocksOneAtATimeInOrder) {
  auto q = DispatchQueue::createSerial("order");
  std::vector<int> seen;
  std::atomic<int> running{0};
  bool overlap = false;
  for (int i = 0; i < 200; ++i)
    q->async([&, i] {
      // fetch_add gives the count before the increment, so anything but 0 means another block was
      // inside at that moment.
      if (running.fetch_add(1) != 0) overlap = true;
      seen.push_back(i);
      running.fetch_sub(1);
    });
  // Queued behind the 200 blocks, so its return means they are done and the plain vector and flag
  // can be read.
  q->sync([] {});
  EXPECT_FALSE(overlap);
  ASSERT_EQ(seen.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[i], i);
}

// An idle serial queue runs a sync block on the caller's thread; blocks sent
// to it meanwhile wait and then run in order on a pool thread; a sync behind
// waiting blocks runs after them.
TEST_F(RunLoopTest, SyncOnAnIdleSerialQueueRunsOnTheCallersThreadAndKeepsTheOrder) {
  auto q = DispatchQueue::createSerial("in-place");
  std::vector<int> seen;
  std::thread::id ranOn;
  bool current = false;
  q->sync([&] {
    ranOn = std::this_thread::get_id();
    current = q->isCurrent();
    // The queue is busy with the sync block, so these wait until it ends. That is why 0 comes
    // first in the result although it is pushed after they are sent.
    for (int i = 1; i <= 50; ++i) q->async([&seen, i] { seen.push_back(i); });
    seen.push_back(0);
  });
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(current);
  // Must wait for the 50 queued blocks instead of running in place, or 51 would land too early.
  q->sync([&] { seen.push_back(51); });
  ASSERT_EQ(seen.size(), 52u);
  for (int i = 0; i <= 51; ++i) EXPECT_EQ(seen[i], i);
}

// Sync blocks from many threads, some in place and some on the queue's thread,
// never overlap.
TEST_F(RunLoopTest, SyncBlocksFromManyThreadsRunOneAtATime) {
  auto q = DispatchQueue::createSerial("shared");
  std::atomic<int> running{0};
  std::atomic<bool> overlap{false};
  int total = 0;
  auto work = [&] {
    if (running.fetch_add(1) != 0) overlap = true;
    // A plain integer is enough because the queue itself keeps the blocks apart; an overlap could
    // also show up as a lost count.
    ++total;
    running.fetch_sub(1);
  };
  for (int t = 0; t < 8; ++t)
    DispatchQueue::global()->async([&] {
      for (int i = 0; i < 200; ++i) {
        // Of 200 rounds per block, 67 go asynchronously and 133 synchronously, so both ways of
        // running compete for the queue.
        if (i % 3 == 0) q->async(work);
        else q->sync(work);
      }
    });
  waitForWorkerQueues();
  // The worker blocks may have left asynchronous work behind, and this sync runs after it, before
  // the totals are read.
  q->sync([] {});
  EXPECT_FALSE(overlap);
  EXPECT_EQ(total, 8 * 200);
}

TEST_F(RunLoopTest, AfterOnASerialQueueFollowsTheManualClock) {
  auto q = DispatchQueue::createSerial("later");
  std::atomic<bool> ran{false};
  q->after(2, [&] { ran = true; });
  loop.advance(1.9);
  // Gives the queue's threads a chance to finish, so a block sent too early would be seen here and
  // not missed by timing.
  waitForWorkerQueues();
  EXPECT_FALSE(ran);
  loop.advance(0.1);
  waitForWorkerQueues();
  EXPECT_TRUE(ran);
}

TEST_F(RunLoopTest, QueueSpecificValues) {
  static int key;
  int value = 3;
  auto q = DispatchQueue::createSerial("specific");
  // The address of the key identifies the entry, and the stored pointer itself is handed back, so
  // the test compares addresses and not the number 3.
  q->setSpecific(&key, &value);
  void* seen = nullptr;
  q->sync([&] { seen = DispatchQueue::getCurrentSpecific(&key); });
  EXPECT_EQ(seen, &value);
  // Outside the block the current queue is the main one, which has no value under this key.
  EXPECT_EQ(DispatchQueue::getCurrentSpecific(&key), nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(ThreadPoolTest, GlobalBlocksWaitingOnASerialQueueDoNotStarveIt) {
  // Each global block waits for a serial queue whose own work needs a free
  // thread of the same pool.
  auto serial = DispatchQueue::createSerial("starve");
  std::atomic<int> done{0};
  for (int i = 0; i < 16; ++i)
    DispatchQueue::global()->async([&] {
      serial->sync([] {});
      done.fetch_add(1);
    });
  // Returns only if the pool keeps a thread for the serial queue's work while the 16 blocks wait;
  // were they to hold them all, the test would hang here instead of failing a check.
  waitForWorkerQueues();
  EXPECT_EQ(done.load(), 16);
}

}  // namespace
}  // namespace platform
