/*
 * Checks which observers the default notification center calls and in what order, by letting the
 * callbacks append to a shared log. A registration can be narrowed by name and by sender, and it
 * ends by removal, with its owner, or with its token. A plain post has called the observers by the
 * time it returns, while an asynchronous one waits for the main run loop.
 */
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "testing/support/PlatformTest.h"

namespace platform {
namespace {

class NotificationCenterTest : public testing::PlatformTest {
 protected:
  NotificationCenter& center = NotificationCenter::defaultCenter();
  std::vector<std::string> log;
};

TEST_F(NotificationCenterTest, DeliversInRegistrationOrderBySenderAndName) {
  int sender = 0, other = 0;
  int a = 0, b = 0, c = 0, d = 0;
  center.addObserver(&a, "N", nullptr, [&](const Notification&) { log.push_back("a"); });
  center.addObserver(&b, "N", &sender, [&](const Notification&) { log.push_back("b"); });
  center.addObserver(&c, "M", nullptr, [&](const Notification&) { log.push_back("c"); });
  // An empty name matches notifications of any name, so this observer hears both posts.
  center.addObserver(&d, "", nullptr, [&](const Notification& n) { log.push_back("d:" + n.name); });
  center.post("N", &sender);
  // The sender differs from the one "b" asked for, so only "a" and "d" are added this time.
  center.post("N", &other, Json{{"k", 1}});
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d:N", "a", "d:N"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringDeliveryIsNotCalledAfter) {
  int a = 0, b = 0, c = 0;
  center.addObserver(&a, "N", nullptr, [&](const Notification&) {
    log.push_back("a");
    // Delivery has not reached "b" yet, so the center must notice a removal made halfway through,
    // and still go on to "c".
    center.removeObserver(&b);
  });
  center.addObserver(&b, "N", nullptr, [&](const Notification&) { log.push_back("b"); });
  center.addObserver(&c, "N", nullptr, [&](const Notification&) { log.push_back("c"); });
  center.post("N");
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST_F(NotificationCenterTest, DestroyedOwnerAndReleasedTokenEndTheirRegistrations) {
  auto owner = std::make_shared<int>(1);
  // The last argument ties the registration to the owner without keeping it alive; otherwise the
  // reset below would not end it.
  center.addObserver(owner.get(), "N", nullptr, [&](const Notification&) { log.push_back("owner"); }, owner);
  auto token = center.addObserverForName("N", nullptr, [&](const Notification&) {
    log.push_back("token");
  });
  int killer = 0;
  center.addObserver(&killer, "K", nullptr, [&](const Notification&) { owner.reset(); });
  center.post("N");
  center.post("K");
  center.post("N");
  token.reset();
  center.post("N");
  // The first "N" reaches both, the second only the token's block because "K" destroyed the owner,
  // and the third reaches neither.
  EXPECT_EQ(log, (std::vector<std::string>{"owner", "token", "token"}));
}

TEST_F(NotificationCenterTest, RemovalOfOneNameKeepsTheOthers) {
  int a = 0;
  center.addObserver(&a, "N", nullptr, [&](const Notification&) { log.push_back("N"); });
  center.addObserver(&a, "M", nullptr, [&](const Notification&) { log.push_back("M"); });
  center.removeObserver(&a, "N");
  center.post("N");
  center.post("M");
  EXPECT_EQ(log, (std::vector<std::string>{"M"}));
}

TEST_F(NotificationCenterTest, AsyncPostArrivesOnTheMainQueueLater) {
  int a = 0;
  center.addObserver(&a, "N", nullptr, [&](const Notification& n) { log.push_back(n.userInfo.value("v", "")); });
  center.postAsyncOnMain(Notification{"N", nullptr, Json{{"v", "x"}}, {}});
  // Nothing may arrive before the loop runs, even though the post is made on the main thread.
  EXPECT_TRUE(log.empty());
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace platform
