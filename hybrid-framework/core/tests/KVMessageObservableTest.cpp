/*
 * Tests how KVMessageObservable matches observers to message ids and delivers posted messages
 * through the main run loop. Recorder objects append each Update call to the fixture's log, and
 * the tests compare that log with the expected receivers and arguments. PostMessage only queues,
 * so a test has to run the main loop before it looks for results. The observers are locals of the
 * test bodies, so they are detached, or dropped by UnInit, before they go out of scope.
 */
#include "hybrid-framework/core/message/KVMessageObservable.h"

#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "testing/support/PlatformTest.h"

namespace _jq_kv {
namespace {

// One Update call: who received it, the four arguments as they arrived, and whether it ran on the
// main thread.
struct Delivery {
  int observer;
  KVHandle handle;
  KVUInt32 messageId;
  KVUInt32 param1;
  KVInt32 param2;
  bool onMain;
};

// Records what it receives into a shared log and answers `answer`.
class Recorder : public KVMessageObserver {
 public:
  Recorder(int name, std::vector<Delivery>& log, KVBool answer = 0) : name_(name), log_(log), answer_(answer) {}
  KVBool Update(KVHandle handle, KVUInt32 messageId, KVUInt32 param1, KVInt32 param2) override {
    log_.push_back({name_, handle, messageId, param1, param2, platform::RunLoop::isMainThread()});
    // The hook runs after the entry is logged and before the answer is returned, so a test can
    // change the attachments in the middle of a delivery.
    if (onUpdate) onUpdate();
    return answer_;
  }
  std::function<void()> onUpdate;

 private:
  int name_;
  // A reference to the fixture's log, shared by the recorders of a test, so the order of entries
  // is the order of calls across observers.
  std::vector<Delivery>& log_;
  KVBool answer_;
};

class KVMessageObservableTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_EQ(KVMessageObservable::Init(), 1);
  }
  // Reduces the log to observer names in call order, so a whole delivery can be compared with one
  // list.
  std::vector<int> receivers() const {
    std::vector<int> names;
    for (const auto& d : log) names.push_back(d.observer);
    return names;
  }
  std::vector<Delivery> log;
};

TEST_F(KVMessageObservableTest, AttachAndDetachRules) {
  Recorder a(1, log), b(2, log);
  struct Case {
    const char* what;
    KVInt32 result;
    KVInt32 expected;
  };
  // The calls run while this list is built, and a braced list is evaluated from top to bottom.
  // Each row therefore depends on the rows above it: the second Attach of 17 fails because the
  // first succeeded. Reordering rows changes the results.
  const std::vector<Case> cases = {
      {"reserved id", KVMessageObservable::Attach(16, &a), 0},
      {"first free id", KVMessageObservable::Attach(17, &a), 1},
      {"same pair again", KVMessageObservable::Attach(17, &a), 0},
      {"same observer, other id", KVMessageObservable::Attach(8193, &a), 1},
      {"null observer", KVMessageObservable::Attach(17, nullptr), 0},
      {"detach a pair never attached", KVMessageObservable::Detach(17, &b), 0},
      {"detach a reserved id", KVMessageObservable::Detach(0, &a), 0},
      {"detach", KVMessageObservable::Detach(17, &a), 1},
      {"detach again", KVMessageObservable::Detach(17, &a), 0},
      {"post a reserved id", KVMessageObservable::PostMessage(16, 0, 0, nullptr), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  // Observer a is still attached to 8193 here, so the failing Detach below shows that UnInit ended
  // that attachment too.
  KVMessageObservable::UnInit();
  EXPECT_EQ(KVMessageObservable::Attach(17, &a), 0);
  EXPECT_EQ(KVMessageObservable::PostMessage(17, 0, 0, nullptr), 0);
  EXPECT_EQ(KVMessageObservable::Detach(8193, &a), 0);
}

TEST_F(KVMessageObservableTest, AnObserverAnsweringOneEndsTheDelivery) {
  struct Case {
    KVBool firstAnswer;
    std::vector<int> receivers;
  };
  // Only the answer 1 stops the delivery; 2 is nonzero but lets the second observer run, just as 0
  // does. The third observer listens to 8195 and must never appear.
  for (const auto& c : std::vector<Case>{{1, {1}}, {0, {1, 2}}, {2, {1, 2}}}) {
    log.clear();
    Recorder first(1, log, c.firstAnswer), second(2, log), other(3, log);
    KVMessageObservable::Attach(8194, &first);
    KVMessageObservable::Attach(8195, &other);
    KVMessageObservable::Attach(8194, &second);
    ASSERT_EQ(KVMessageObservable::PostMessage(8194, 0xFFFFFFFFu, 0, nullptr), 1);
    EXPECT_TRUE(log.empty());  // never delivered inside PostMessage
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(receivers(), c.receivers) << c.firstAnswer;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].handle, nullptr);
    EXPECT_EQ(log[0].messageId, 8194u);
    EXPECT_EQ(static_cast<KVInt32>(log[0].param1), -1);
    EXPECT_EQ(log[0].param2, 0);
    for (Recorder* r : {&first, &second}) KVMessageObservable::Detach(8194, r);
    KVMessageObservable::Detach(8195, &other);
  }
}

TEST_F(KVMessageObservableTest, WorkerThreadMessagesArriveOnTheMainThreadInOrder) {
  Recorder observer(1, log);
  KVMessageObservable::Attach(4097, &observer);
  int marker = 0;
  std::thread worker([&] {
    for (KVUInt32 i = 0; i < 200; ++i) KVMessageObservable::PostMessage(4097, i, -static_cast<KVInt32>(i), &marker);
  });
  // Joining first means that all 200 messages are posted before the main loop starts to drain
  // them.
  worker.join();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return log.size() == 200; }));
  for (KVUInt32 i = 0; i < 200; ++i) {
    EXPECT_EQ(log[i].param1, i);
    EXPECT_EQ(log[i].param2, -static_cast<KVInt32>(i));
    // The address of a local serves as a recognisable handle, showing that the pointer passes
    // through unchanged.
    EXPECT_EQ(log[i].handle, &marker);
    EXPECT_TRUE(log[i].onMain);
  }
  KVMessageObservable::Detach(4097, &observer);
}

TEST_F(KVMessageObservableTest, QueuedMessagesGoToNobodyAfterUnInit) {
  Recorder observer(1, log);
  KVMessageObservable::Attach(8193, &observer);
  KVMessageObservable::PostMessage(8193, 1, 0, nullptr);
  KVMessageObservable::UnInit();
  ASSERT_EQ(KVMessageObservable::Init(), 1);
  // The same observer is attached to the same id again, so the empty log shows that the old
  // message is dropped rather than matched against the new attachment. The second message then
  // proves that the new attachment works.
  KVMessageObservable::Attach(8193, &observer);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(log.empty());
  KVMessageObservable::PostMessage(8193, 2, 0, nullptr);
  platform::RunLoop::main().runUntilIdle();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].param1, 2u);
  KVMessageObservable::Detach(8193, &observer);
}

TEST_F(KVMessageObservableTest, DetachingDuringADeliveryIsSafe) {
  Recorder first(1, log), second(2, log), third(3, log);
  for (Recorder* r : {&first, &second, &third}) KVMessageObservable::Attach(8193, r);
  // The first observer detaches itself and the second one while it runs.
  first.onUpdate = [&] {
    EXPECT_EQ(KVMessageObservable::Detach(8193, &first), 1);
    EXPECT_EQ(KVMessageObservable::Detach(8193, &second), 1);
  };
  KVMessageObservable::PostMessage(8193, 0, 0, nullptr);
  KVMessageObservable::PostMessage(8193, 0, 0, nullptr);
  platform::RunLoop::main().runUntilIdle();
  // The first message reaches 1, which removes itself and 2, and then goes on to 3; the second
  // message finds only 3. That gives 1, 3, 3.
  EXPECT_EQ(receivers(), (std::vector<int>{1, 3, 3}));
  EXPECT_EQ(KVMessageObservable::Attach(8193, &first), 1);  // the table was compacted
  KVMessageObservable::Detach(8193, &first);
  KVMessageObservable::Detach(8193, &third);
}

}  // namespace
}  // namespace _jq_kv
