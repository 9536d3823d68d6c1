/*
 * Checks that network status and radio type follow the device profile, and that a monitor passes
 * changes to its handler through the main queue. Reports wait there until the run loop is drained,
 * so the order of status changes and drains decides what the handler has seen at each step.
 */
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "testing/support/PlatformTest.h"

namespace platform::net {
namespace {

class ReachabilityTest : public platform::testing::PlatformTest {};

TEST_F(ReachabilityTest, StatusAndRadioComeFromTheDeviceProfile) {
  EXPECT_EQ(Reachability::currentStatus(), NetworkStatus::ReachableViaWiFi);
  EXPECT_EQ(Reachability::currentRadioAccessTechnology(), platform::radio::kLTE);

  // Edits a local copy; the queries see it once setCurrent installs it.
  DeviceProfile profile = DeviceProfile::current();
  profile.reachability = DeviceProfile::Reachability::Cellular;
  profile.radioAccessTechnology = platform::radio::kGPRS;
  DeviceProfile::setCurrent(profile);
  EXPECT_EQ(Reachability::currentStatus(), NetworkStatus::ReachableViaWWAN);
  EXPECT_EQ(Reachability::currentRadioAccessTechnology(), platform::radio::kGPRS);
  EXPECT_EQ(Reachability::statusName(Reachability::currentStatus()), "WWAN");
}

TEST_F(ReachabilityTest, AMonitorReportsOnceAtStartThenEachChangeOnTheMainQueue) {
  auto monitor = ReachabilityMonitor::create();
  std::vector<std::string> seen;
  monitor->setChangeHandler([&](NetworkStatus status, const std::string& radio) {
    EXPECT_TRUE(RunLoop::isMainThread());
    seen.push_back(Reachability::statusName(status) + " " + radio);
  });
  monitor->startMonitoring();
  // Drains the report made at start, the one entry counted after the next change.
  RunLoop::main().runUntilIdle();

  Reachability::setStatus(NetworkStatus::NotReachable);
  EXPECT_EQ(seen.size(), 1u);  // delivered through the main queue
  RunLoop::main().runUntilIdle();
  Reachability::setStatus(NetworkStatus::NotReachable);  // no change, no report
  Reachability::setStatus(NetworkStatus::ReachableViaWWAN, platform::radio::kEdge);
  RunLoop::main().runUntilIdle();

  // NotReachable still carries LTE because a status set without a radio keeps the previous one.
  // The repeated NotReachable adds no entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"WiFi " + std::string(platform::radio::kLTE),
                                            "NotReachable " + std::string(platform::radio::kLTE),
                                            "WWAN " + std::string(platform::radio::kEdge)}));
  monitor->stopMonitoring();
  // WiFi differs from the current WWAN, so a monitor still running would have reported it.
  Reachability::setStatus(NetworkStatus::ReachableViaWiFi);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace platform::net
