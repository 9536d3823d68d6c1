/*
 * Checks what a URLConnection tells its delegate during redirects, normal loads, failures and
 * cancellation. A recording delegate turns the callbacks into short strings that the tests compare
 * as a list, which checks their order as well. Each test starts a connection against the local
 * server or a host that does not resolve, then runs the loop until the delegate has seen an end
 * or, after a cancel, has been released.
 */
#include "platform/net/URLConnection.h"
#include "platform/net/tests/NetTestSupport.h"

namespace platform::net::testing {
namespace {

using standin::Reply;

class RecordingDelegate : public URLConnectionDelegate {
 public:
  // Returning no request lets the proposed redirect go ahead; refuseRedirect() stops it. The event
  // holds the target's URL, not that of the request that was redirected.
  std::optional<URLRequest> willSendRequest(URLConnection&, const URLRequest& request,
                                            const HTTPURLResponse& redirect) override {
    events.push_back("redirect " + std::to_string(redirect.statusCode) + " " + request.url);
    if (refuseRedirects) return refuseRedirect();
    return std::nullopt;
  }
  void didReceiveResponse(URLConnection&, const HTTPURLResponse& response) override {
    EXPECT_TRUE(RunLoop::isMainThread());
    events.push_back("response " + std::to_string(response.statusCode));
  }
  // Pieces are joined and counted but not logged as events, because how a body is split can vary
  // and would make the event list unpredictable.
  void didReceiveData(URLConnection&, const Data& data) override {
    body += stringFromData(data);
    ++chunks;
  }
  void didFinishLoading(URLConnection&) override {
    events.push_back("finish");
    ended = true;
  }
  void didFailWithError(URLConnection&, const NetError& error) override {
    events.push_back("fail " + std::to_string(error.code));
    ended = true;
  }

  bool refuseRedirects = false;
  std::vector<std::string> events;
  std::string body;
  int chunks = 0;
  // Set by both the finish and the failure callback, so a wait on it ends whichever way the load
  // goes.
  bool ended = false;
};

class URLConnectionTest : public NetTest {
 protected:
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(URLConnectionTest, TheDelegateHearsResponseChunksAndFinishInOrder) {
  std::string big(200000, 'a');
  // A 'b' at every 1000th byte, 200 in all, lets the body comparison catch misplaced pieces that a
  // uniform text would hide.
  for (std::size_t i = 0; i < big.size(); i += 1000) big[i] = 'b';
  server->route("/start", Reply::redirect("/big"));
  server->route("/big", Reply::bytes(big));
  auto connection = URLConnection::connectionWithRequest(URLRequest(server->url("/start")), delegate);
  ASSERT_TRUE(waitUntil([&] { return delegate->ended; }));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"redirect 302 " + server->url("/big"), "response 200", "finish"}));
  EXPECT_EQ(delegate->body, big);
  EXPECT_GT(delegate->chunks, 1);
  EXPECT_EQ(connection->currentRequest().url, server->url("/big"));
}

// Refusing is not an error: the 302 itself is delivered as the response, the load finishes
// normally and the target is never requested.
TEST_F(URLConnectionTest, ARefusedRedirectMakesTheRedirectReplyTheResponse) {
  server->route("/start", Reply::redirect("/elsewhere").withHeader("X", "y"));
  delegate->refuseRedirects = true;
  URLConnection::connectionWithRequest(URLRequest(server->url("/start")), delegate);
  ASSERT_TRUE(waitUntil([&] { return delegate->ended; }));
  EXPECT_EQ(delegate->events,
            (std::vector<std::string>{"redirect 302 " + server->url("/elsewhere"), "response 302", "finish"}));
  EXPECT_EQ(server->requestsTo("/elsewhere").size(), 0u);
}

TEST_F(URLConnectionTest, FailuresReachTheDelegateAndACancelSilencesIt) {
  URLConnection::connectionWithRequest(URLRequest("http://nowhere.invalid/"), delegate);
  ASSERT_TRUE(waitUntil([&] { return delegate->ended; }));
  EXPECT_EQ(delegate->events, std::vector<std::string>{"fail -1003"});

  Reply held = Reply::text("late");
  held.gate = "hold";
  server->route("/held", held);
  auto quiet = std::make_shared<RecordingDelegate>();
  std::weak_ptr<RecordingDelegate> watch = quiet;
  auto connection = URLConnection::initWithRequest(URLRequest(server->url("/held")), quiet, false);
  // From here the test holds only a weak reference, so the delegate lives just as long as the
  // connection's side keeps it.
  quiet.reset();
  connection->start();
  // Waiting until the server holds the request makes the cancel hit a load in flight, not one that
  // has yet to start.
  ASSERT_TRUE(waitUntil([&] { return server->waitingAt("hold") == 1; }));
  connection->cancel();
  // Opened only after the cancel, so the late reply gets its chance to arrive. The connection is
  // still held here, so the delegate can expire only if cancelling releases it.
  server->openGate("hold");
  RunLoop::main().runUntil([&] { return watch.expired(); }, 2);
  EXPECT_TRUE(watch.expired());  // let go without hearing anything
}

}  // namespace
}  // namespace platform::net::testing
