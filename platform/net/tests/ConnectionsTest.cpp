// How requests share connections: the per-host limit and the single resend of
// a GET or HEAD whose kept-alive connection the server closed under it.
#include <optional>
#include <vector>

#include "platform/net/CurlEngine.h"
#include "platform/net/tests/NetTestSupport.h"
#include "standin/servers/ConnectionDropServer.h"

namespace platform::net::testing {
namespace {

using standin::ConnectionDropServer;
using standin::LocalServer;
using standin::Reply;
using Action = ConnectionDropServer::Action;

class ConnectionsTest : public NetTest {};

// Ten requests go to a route whose replies are held at a gate, so those admitted stay in flight
// and the others have to queue. With a limit of 6, six stand at the gate and four wait in the
// engine.
TEST_F(ConnectionsTest, SixRequestsRunAtOnceToAHostAndTheRestWait) {
  Reply gated = Reply::text("through");
  gated.gate = "g";
  server->route("/gated", gated);
  auto other = LocalServer::start();
  ASSERT_TRUE(other);
  other->route("/free", Reply::text("free"));

  constexpr int kRequests = 10;
  std::vector<std::optional<HTTPResult>> results(kRequests);
  // Each callback keeps its own copy of i and fills its own slot, so the order in which replies
  // arrive does not matter.
  for (int i = 0; i < kRequests; ++i)
    client->dataTask(URLRequest(server->url("/gated?n=" + std::to_string(i))),
                     [&results, i](const HTTPResult& r) { results[i] = r; });
  auto& engine = detail::CurlEngine::shared();
  const int limit = detail::CurlEngine::kMaxConnectionsPerHost;
  // Requests reach the server asynchronously, so both counts are awaited together before the total
  // is checked.
  ASSERT_TRUE(waitUntil([&] {
    return server->waitingAt("g") == limit && engine.waitingTransfers() == static_cast<std::size_t>(kRequests - limit);
  }));
  EXPECT_EQ(server->requestCount(), static_cast<std::size_t>(limit));

  // Another host is not held up by the busy one.
  std::optional<HTTPResult> free;
  client->dataTask(URLRequest(other->url("/free")), [&](const HTTPResult& r) { free = r; });
  ASSERT_TRUE(waitUntil([&] { return free.has_value(); }));
  EXPECT_EQ(free->text(), "free");

  // The queued requests arrive after this call and must get through too, so the test relies on the
  // gate staying open.
  server->openGate("g");
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& r : results)
      if (!r) return false;
    return true;
  }));
  for (const auto& r : results) EXPECT_EQ(r->text(), "through");
  EXPECT_EQ(server->requestCount(), static_cast<std::size_t>(kRequests));
  EXPECT_EQ(engine.waitingTransfers(), 0u);
}

// Each row gives the server's behaviour for the first and later requests on a connection. In the
// first row the GET reuses the warm connection as a later request and is closed; the resend opens
// a new connection, where it is a first request and is answered, making two sent.
TEST_F(ConnectionsTest, OnlyAGetOrHeadIsSentAgainWhenAKeptAliveConnectionClosesUnderIt) {
  struct Case {
    const char* label;
    const char* method;
    Action first;  // what the server does with the first request of a connection
    Action later;  // and with the next ones on it
    bool succeeds;
    int sent;  // times the request reached the server
  } cases[] = {
      {"GET, closed when reused", "GET", Action::Answer, Action::Close, true, 2},
      {"HEAD, closed when reused", "HEAD", Action::Answer, Action::Close, true, 2},
      {"GET, every connection closed: sent again once", "GET", Action::Close, Action::Close, false, 2},
      {"HEAD, every connection closed: sent again once", "HEAD", Action::Close, Action::Close, false, 2},
      {"POST never goes on a reused connection", "POST", Action::Answer, Action::Close, true, 1},
      {"POST, closed: fails, sent once", "POST", Action::Close, Action::Close, false, 1},
      {"PUT, closed: fails, sent once", "PUT", Action::Close, Action::Close, false, 1},
      {"GET, closed after the head of the reply: not sent again", "GET", Action::Answer, Action::CloseAfterHead,
       false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto drop = ConnectionDropServer::start();
    ASSERT_TRUE(drop);
    // One answered GET leaves a kept-alive connection to the server.
    HTTPResult warm = load(URLRequest(drop->url("/warm")));
    ASSERT_TRUE(warm.ok());
    // Set after the warm-up, so that request is answered normally and its connection has already
    // used up its first request.
    drop->setActions(c.first, c.later);

    URLRequest request(drop->url("/r"));
    request.httpMethod = c.method;
    if (std::string(c.method) == "POST" || std::string(c.method) == "PUT") request.body = RawBody{dataFromString("a=1"), "text/plain"};
    HTTPResult result = load(request);
    EXPECT_EQ(result.ok(), c.succeeds);
    if (!c.succeeds && result.error) {
      EXPECT_EQ(result.error->code, errc::kNetworkConnectionLost);
    }
    // The warm-up was itself a GET and is in the GET count: a GET sent twice shows as 3, less 1.
    // Other methods are counted apart and need no correction.
    const int warmUp = std::string(c.method) == "GET" ? 1 : 0;
    EXPECT_EQ(drop->requestCount(c.method) - warmUp, c.sent);
  }
}

}  // namespace
}  // namespace platform::net::testing
