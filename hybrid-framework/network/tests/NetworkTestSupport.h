#pragma once
// A local server on 127.0.0.1 and waiting by pumping the main run loop.
#include <functional>
#include <memory>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "standin/servers/LocalServer.h"
#include "testing/support/PlatformTest.h"

namespace kvnet_testing {

class NetworkTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    server = standin::LocalServer::start();
    ASSERT_TRUE(server);
  }
  void TearDown() override {
    if (server) server->stop();
    PlatformTest::TearDown();
  }

  static bool waitUntil(const std::function<bool()>& done, double seconds = 10) {
    return platform::RunLoop::main().runUntil(done, seconds);
  }

  // A reply that waits until the test ends: every request to it times out.
  static standin::Reply neverAnswers() {
    standin::Reply r = standin::Reply::text("late");
    r.gate = "never";
    return r;
  }

  std::unique_ptr<standin::LocalServer> server;
};

}  // namespace kvnet_testing
