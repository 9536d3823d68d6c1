#pragma once
// The fixture of the network tests: a local server on 127.0.0.1 and helpers
// that wait for completions by pumping the main run loop.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "standin/servers/LocalServer.h"
#include "testing/support/PlatformTest.h"

namespace platform::net::testing {

class NetTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    server = standin::LocalServer::start();
    ASSERT_TRUE(server);
    client = HTTPClient::create();
  }
  void TearDown() override {
    if (server) server->stop();
    PlatformTest::TearDown();
  }

  // Pumps the main run loop until `done` holds (a generous real-time cap).
  static bool waitUntil(const std::function<bool()>& done, double seconds = 10) {
    return RunLoop::main().runUntil(done, seconds);
  }

  // Loads and waits for the completion on the main queue.
  HTTPResult load(const URLRequest& request) {
    std::optional<HTTPResult> result;
    client->dataTask(request, [&](const HTTPResult& r) { result = r; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    return result.value_or(HTTPResult{});
  }
  HTTPResult get(const std::string& pathAndQuery) { return load(URLRequest(server->url(pathAndQuery))); }

  std::unique_ptr<standin::LocalServer> server;
  std::shared_ptr<HTTPClient> client;
};

}  // namespace platform::net::testing
