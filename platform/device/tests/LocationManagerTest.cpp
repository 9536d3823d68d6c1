/*
 * Checks when and how a location manager reports fixes, failures and authorisation changes to its
 * delegate. The conditions are set through static functions of LocationManager, so they hold for
 * the class and not for one manager, and a test that runs several cases has to go through TearDown
 * and SetUp in between. Answers come through the run loop as the test advances it, and the
 * Recorder keeps them for comparison. The exception is a fix pushed by hand, which arrives within
 * the call.
 */
#include "platform/device/LocationManager.h"

#include <gtest/gtest.h>

#include "testing/support/PlatformTest.h"

namespace platform::device {
namespace {

// Keeps each kind of callback apart, so a test can also show that a callback did not come.
struct Recorder : LocationManagerDelegate {
  std::vector<Location> fixes;
  std::vector<LocationError::Code> failures;
  std::vector<AuthorizationStatus> statuses;
  int listCalls = 0;
  void didUpdateToLocation(LocationManager&, const Location& l, const std::optional<Location>&) override {
    fixes.push_back(l);
  }
  // Counts calls, not locations. One fix is reported both here and through didUpdateToLocation, so
  // the two are checked side by side.
  void didUpdateLocations(LocationManager&, const std::vector<Location>&) override { ++listCalls; }
  void didFailWithError(LocationManager&, const LocationError& e) override { failures.push_back(e.code); }
  void didChangeAuthorizationStatus(LocationManager&, AuthorizationStatus s) override { statuses.push_back(s); }
};

class LocationManagerTest : public testing::PlatformTest {
 protected:
  std::shared_ptr<LocationManager> manager;
  std::shared_ptr<Recorder> recorder;
  void SetUp() override {
    PlatformTest::SetUp();
    recorder = std::make_shared<Recorder>();
    manager = LocationManager::create();
    // The fixture's recorder pointer is what keeps the delegate alive; the last test drops it to
    // see what the manager does then.
    manager->setDelegate(recorder);
  }
};

TEST_F(LocationManagerTest, AuthorisedManagerGetsTheWorldsFixAfterItsDelay) {
  Location fix;
  fix.coordinate = {39.9, 116.4};
  LocationManager::setFix(fix, 0.5);
  manager->startUpdatingLocation();
  // Just short of the 0.5 second delay. The next step brings the time to 0.51.
  RunLoop::main().advance(0.49);
  EXPECT_TRUE(recorder->fixes.empty());
  RunLoop::main().advance(0.02);
  ASSERT_EQ(recorder->fixes.size(), 1u);
  EXPECT_EQ(recorder->fixes[0].coordinate.latitude, 39.9);
  // The test sets no timestamp on its fix, yet the delivered one must carry one.
  EXPECT_GT(recorder->fixes[0].timestamp, 0);
  EXPECT_EQ(recorder->listCalls, 1);
  EXPECT_TRUE(manager->location());
  RunLoop::main().advance(10);
  EXPECT_EQ(recorder->fixes.size(), 1u);  // one fix without an update interval
}

TEST_F(LocationManagerTest, WhatTheWorldAnswers) {
  // One row holds the conditions, then what the delegate should have seen after five seconds. With
  // `silent` set there is no fix to give, which is neither a failure nor an answer.
  struct Case {
    const char* name;
    bool services;
    AuthorizationStatus status;
    std::optional<LocationError> failure;
    bool silent;
    std::size_t fixes;
    std::vector<LocationError::Code> failures;
  };
  using S = AuthorizationStatus;
  using C = LocationError::Code;
  // Switched-off services lead to Denied even where the status would allow updates, and Restricted
  // is reported as Denied too. An undetermined status gives neither a fix nor a failure, since the
  // user may still answer.
  const std::vector<Case> cases = {
      {"authorised", true, S::AuthorizedAlways, std::nullopt, false, 1, {}},
      {"services off", false, S::AuthorizedWhenInUse, std::nullopt, false, 0, {C::Denied}},
      {"denied", true, S::Denied, std::nullopt, false, 0, {C::Denied}},
      {"restricted", true, S::Restricted, std::nullopt, false, 0, {C::Denied}},
      {"not determined waits", true, S::NotDetermined, std::nullopt, false, 0, {}},
      {"a failure", true, S::AuthorizedWhenInUse, LocationError{C::Network}, false, 0, {C::Network}},
      {"no fix ever", true, S::AuthorizedWhenInUse, std::nullopt, true, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs the base class's teardown and then a full SetUp, so each row starts with a fresh
    // manager and recorder and doesn't inherit the static settings of the row before.
    testing::PlatformTest::TearDown();
    SetUp();
    LocationManager::setLocationServicesEnabled(c.services);
    LocationManager::setAuthorizationStatus(c.status);
    LocationManager::setFailure(c.failure);
    // The other rows use the fix that is there after SetUp; only the silent row takes it away.
    if (c.silent) LocationManager::setFix(std::nullopt);
    manager->startUpdatingLocation();
    EXPECT_TRUE(recorder->failures.empty());  // never from within the start
    RunLoop::main().advance(5);
    EXPECT_EQ(recorder->fixes.size(), c.fixes);
    EXPECT_EQ(recorder->failures, c.failures);
  }
}

TEST_F(LocationManagerTest, AuthorisationRequestAnswersLaterAndUpdatingGoesOn) {
  LocationManager::setAuthorizationStatus(AuthorizationStatus::NotDetermined);
  LocationManager::setAuthorizationAnswer(AuthorizationStatus::AuthorizedWhenInUse, 2.0);
  manager->requestWhenInUseAuthorization();
  // Updating starts while the status is still undetermined. At 1.9 nothing has come, and by 2.1
  // both the answer and a fix have, without a second start.
  manager->startUpdatingLocation();
  RunLoop::main().advance(1.9);
  EXPECT_TRUE(recorder->statuses.empty());
  EXPECT_TRUE(recorder->fixes.empty());
  RunLoop::main().advance(0.2);
  EXPECT_EQ(recorder->statuses, std::vector<AuthorizationStatus>{AuthorizationStatus::AuthorizedWhenInUse});
  EXPECT_EQ(recorder->fixes.size(), 1u);

  // A refusal fails an updating manager.
  testing::PlatformTest::TearDown();
  SetUp();
  LocationManager::setAuthorizationStatus(AuthorizationStatus::NotDetermined);
  LocationManager::setAuthorizationAnswer(AuthorizationStatus::Denied, 0.5);
  // Here the start comes before the request, the reverse of the order above. The waiting manager
  // must then get the refusal as one failure.
  manager->startUpdatingLocation();
  manager->requestWhenInUseAuthorization();
  RunLoop::main().advance(1);
  EXPECT_EQ(recorder->failures, std::vector<LocationError::Code>{LocationError::Code::Denied});
  // The answer becomes the class-wide status, so it outlasts the request.
  EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::Denied);
}

TEST_F(LocationManagerTest, StoppingCancelsAndRepeatedFixesFollowTheInterval) {
  manager->startUpdatingLocation();
  // Stopped before any time has passed, so the fix already on its way must be dropped.
  manager->stopUpdatingLocation();
  RunLoop::main().advance(1);
  EXPECT_TRUE(recorder->fixes.empty());

  LocationManager::setUpdateInterval(1.0);
  manager->startUpdatingLocation();
  RunLoop::main().advance(3.25);  // 0.2, 1.2, 2.2, 3.2
  // The first fix comes after the default delay of 0.2 and the others one interval apart, so 3.25
  // seconds hold four.
  EXPECT_EQ(recorder->fixes.size(), 4u);
  Location pushed;
  pushed.coordinate = {1, 2};
  // Reaches the delegate at once, outside the interval, and makes the fifth fix.
  LocationManager::deliverFixToUpdatingManagers(pushed);
  EXPECT_EQ(recorder->fixes.back().coordinate.longitude, 2);
  manager->stopUpdatingLocation();
  RunLoop::main().advance(5);
  // Still 4 + 1 = 5 after five more seconds, so stopping ended the repetition.
  EXPECT_EQ(recorder->fixes.size(), 5u);
}

TEST_F(LocationManagerTest, ADelegateThatGoesAwayIsNotCalled) {
  manager->startUpdatingLocation();
  recorder.reset();
  RunLoop::main().advance(1);  // nothing to call, nothing breaks
  // The fix is stored in the manager even when there is no delegate left to tell.
  EXPECT_TRUE(manager->location());
}

}  // namespace
}  // namespace platform::device
