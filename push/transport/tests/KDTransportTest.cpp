#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "push/transport/KDHTTPRequestOperation.h"
#include "push/transport/KDNetworkRequest.h"
#include "standin/servers/LocalServer.h"
#include "testing/support/PlatformTest.h"

namespace {

using platform::Json;
using standin::LocalServer;
using standin::Reply;

std::string bodyText(const KDNetworkRequest& request) {
  auto* raw = std::get_if<platform::net::RawBody>(&request.body);
  return raw ? platform::stringFromData(raw->data) : std::string("<none>");
}

TEST(KDNetworkRequestTest, EncodesParametersAsThePushServerReadsThem) {
  struct Case {
    const char* name;
    const char* url;
    std::optional<std::string> method;
    Json parameters;
    const char* expectedUrl;
    const char* expectedBody;
  };
  const Case cases[] = {
      {"dot escaped in a form body", "http://h/p", "POST", Json{{"a", "x.y"}}, "http://h/p", "a=x%2Ey"},
      {"dictionary order, numbers by their text", "http://h/p", "POST",
       Json{{"z", 1.5}, {"a", 2}, {"flag", true}}, "http://h/p", "z=1.5&a=2&flag=1"},
      {"the reserved characters and #", "http://h/p", "POST", Json{{"k:/", "?&=;+!@$()~# %中"}}, "http://h/p",
       "k%3A%2F=%3F%26%3D%3B%2B%21%40%24%28%29%7E%23%20%25%E4%B8%AD"},
      {"repeated keys from an array", "http://h/p", "POST",
       Json::array({Json{{"msgid", "a"}}, Json{{"msgid", "b"}}, "skipped"}), "http://h/p", "msgid=a&msgid=b"},
      {"a nested value cannot break the body", "http://h/p", "POST", Json{{"v", Json::array({1})}}, "http://h/p",
       "v=%28%0A%20%20%20%201%0A%29"},
      {"GET appends a query", "http://h/p", "GET", Json{{"a", "1"}}, "http://h/p?a=1", "<none>"},
      {"GET to a URL with a query appends &", "http://h/p?x=0", std::nullopt, Json{{"a", "1"}}, "http://h/p?x=0&a=1",
       "<none>"},
      {"DELETE goes in the query too", "http://h/p", "DELETE", Json{{"a", "1"}}, "http://h/p?a=1", "<none>"},
      {"no parameters", "http://h/p", "POST", nullptr, "http://h/p", "<none>"},
  };
  for (const auto& c : cases) {
    auto request = KDNetworkRequest::requestWithURLString(c.url, c.method, c.parameters);
    EXPECT_EQ(request->url, c.expectedUrl) << c.name;
    EXPECT_EQ(bodyText(*request), c.expectedBody) << c.name;
    EXPECT_EQ(request->httpMethod, c.method.value_or("GET")) << c.name;
    bool form = std::string(c.expectedBody) != "<none>";
    EXPECT_EQ(request->valueForHTTPHeaderField("Content-Type"), form ? "application/x-www-form-urlencoded" : "")
        << c.name;
  }
}

TEST(KDNetworkRequestTest, ParametersOfAnotherKindGiveNothingAndALogLine) {
  platform::log::Capture log;
  auto request = KDNetworkRequest::requestWithURLString("http://h/p", "POST", "text");
  EXPECT_EQ(bodyText(*request), "<none>");
  EXPECT_EQ(request->valueForHTTPHeaderField("Content-Type"), "");
  EXPECT_TRUE(log.contains("Error: Encoding query URL parameters failed"));
}

// What one operation reported.
struct Outcome {
  int completions = 0;
  int errors = 0;
  std::string body;
  int status = 0;
  std::optional<platform::net::NetError> error;
  bool handlerOnMain = false;
  std::vector<std::string> stateKeys;
  std::vector<std::thread::id> stateThreads;
};

class KDHTTPRequestOperationTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    server_ = LocalServer::start();
    ASSERT_TRUE(server_);
  }
  void TearDown() override {
    server_->stop();
    PlatformTest::TearDown();
  }

  std::shared_ptr<KDHTTPRequestOperation> make(const platform::net::URLRequest& request,
                                               const std::shared_ptr<Outcome>& out) {
    auto operation = KDHTTPRequestOperation::HTTPRequest(
        request, nullptr,
        [out](const platform::Data& body, const platform::net::HTTPURLResponse& response) {
          ++out->completions;
          out->body = platform::stringFromData(body);
          out->status = response.statusCode;
          out->handlerOnMain = platform::RunLoop::isMainThread() && platform::DispatchQueue::main()->isCurrent();
        },
        [out](const platform::Data& body, const std::optional<platform::net::HTTPURLResponse>& response,
              const platform::net::NetError& error) {
          ++out->errors;
          out->body = platform::stringFromData(body);
          out->status = response ? response->statusCode : 0;
          out->error = error;
          out->handlerOnMain = platform::RunLoop::isMainThread() && platform::DispatchQueue::main()->isCurrent();
        });
    // The observer runs on whichever thread changes the state; the outcome is
    // read only after the operation has finished.
    auto lock = std::make_shared<std::mutex>();
    operation->addStateObserver([out, lock](const std::string& key) {
      std::lock_guard<std::mutex> guard(*lock);
      out->stateKeys.push_back(key);
      out->stateThreads.push_back(std::this_thread::get_id());
    });
    return operation;
  }

  std::shared_ptr<Outcome> run(const platform::net::URLRequest& request) {
    auto out = std::make_shared<Outcome>();
    auto operation = make(request, out);
    operation->start();
    wait(out, operation);
    return out;
  }

  static void wait(const std::shared_ptr<Outcome>& out, const std::shared_ptr<KDHTTPRequestOperation>& operation) {
    EXPECT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return out->completions + out->errors > 0 && operation->isFinished(); }, 20));
  }

  static std::shared_ptr<KDNetworkRequest> post(const std::string& url, const Json& parameters) {
    return KDNetworkRequest::requestWithURLString(url, "POST", parameters);
  }

  std::unique_ptr<LocalServer> server_;
};

TEST_F(KDHTTPRequestOperationTest, AFormPostArrivesWithItsTypeAndEveryStatusCompletes) {
  server_->handle("POST", "/api/echo", [](const standin::RecordedRequest& r) {
    return Reply::text("got " + r.formValue("a"), r.formValue("a") == "fail" ? 500 : 200);
  });
  for (const char* value : {"x.y", "fail"}) {
    auto out = run(*post(server_->url("/api/echo"), Json{{"a", value}}));
    EXPECT_EQ(out->completions, 1) << value;
    EXPECT_EQ(out->errors, 0) << value;
    EXPECT_EQ(out->body, std::string("got ") + value);
    EXPECT_EQ(out->status, std::string(value) == "fail" ? 500 : 200);
    EXPECT_TRUE(out->handlerOnMain);
  }
  auto seen = server_->requestsTo("/api/echo");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].body, "a=x%2Ey");
  EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(KDHTTPRequestOperationTest, RepeatedKeysReachTheServerInOrder) {
  server_->route("POST", "/api/s/read/u1", Reply::text("ok"));
  run(*post(server_->url("/api/s/read/u1"), Json::array({Json{{"msgid", "a"}}, Json{{"msgid", "b"}}})));
  auto seen = server_->requestsTo("/api/s/read/u1");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].form, (standin::Fields{{"msgid", "a"}, {"msgid", "b"}}));
}

TEST_F(KDHTTPRequestOperationTest, RedirectsAreFollowedOnlyToHttpAndHttps) {
  server_->route("/new", Reply::text("moved here"));
  server_->route("/old", Reply::redirect(server_->url("/new")));
  server_->route("/away", Reply::redirect("ftp://127.0.0.1/file"));

  auto followed = run(platform::net::URLRequest(server_->url("/old")));
  EXPECT_EQ(followed->completions, 1);
  EXPECT_EQ(followed->body, "moved here");

  auto refused = run(platform::net::URLRequest(server_->url("/away")));
  EXPECT_EQ(refused->completions, 0);
  ASSERT_EQ(refused->errors, 1);
  EXPECT_EQ(refused->error->code, -1002);
  EXPECT_EQ(refused->error->failingUrl, "ftp://127.0.0.1/file");
}

TEST_F(KDHTTPRequestOperationTest, OtherSchemesEndAtStartWithNothingSent) {
  for (const char* url : {"file:///etc/hosts", "ftp://127.0.0.1/x", "FILE:///tmp/x", "not a url"}) {
    auto out = run(platform::net::URLRequest(url));
    EXPECT_EQ(out->completions, 0) << url;
    ASSERT_EQ(out->errors, 1) << url;
    EXPECT_EQ(out->error->code, std::string(url) == "not a url" ? -1000 : -1002) << url;
    EXPECT_TRUE(out->handlerOnMain) << url;
  }
  EXPECT_EQ(server_->requestCount(), 0u);
}

TEST_F(KDHTTPRequestOperationTest, ACancelEndsOnceWithMinus999AndTheURL) {
  server_->route("/slow", Reply::text("late").withDelay(30));
  auto out = std::make_shared<Outcome>();
  auto operation = make(platform::net::URLRequest(server_->url("/slow")), out);
  operation->start();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return server_->requestCount() == 1; }, 10));
  operation->cancel();
  EXPECT_TRUE(operation->isCancelled());
  operation->cancel();
  wait(out, operation);
  server_->stop();  // the delayed reply ends now
  KDWorkerThread::shared().waitUntilIdle();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(out->errors, 1);
  EXPECT_EQ(out->completions, 0);
  ASSERT_TRUE(out->error);
  EXPECT_EQ(out->error->code, -999);
  EXPECT_EQ(out->error->domain, "NSURLErrorDomain");
  EXPECT_EQ(out->error->failingUrl, server_->url("/slow"));
  EXPECT_EQ(std::count(out->stateKeys.begin(), out->stateKeys.end(), "isCancelled"), 1);
  EXPECT_EQ(operation->error()->code, -999);
}

TEST_F(KDHTTPRequestOperationTest, ACancelBeforeStartEndsItAndTheStartSendsNothing) {
  server_->route("/x", Reply::text("x"));
  auto out = std::make_shared<Outcome>();
  auto operation = make(platform::net::URLRequest(server_->url("/x")), out);
  operation->cancel();
  operation->start();
  wait(out, operation);
  KDWorkerThread::shared().waitUntilIdle();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(out->errors, 1);
  EXPECT_EQ(out->completions, 0);
  EXPECT_EQ(server_->requestCount(), 0u);
}

TEST_F(KDHTTPRequestOperationTest, StatesMoveForwardAndEveryRequestRunsOnTheOneWorkerThread) {
  server_->route("/s", Reply::text("s"));
  std::thread::id worker = KDHTTPRequestOperation::workerThread().threadId();
  for (int i = 0; i < 3; ++i) {
    auto out = std::make_shared<Outcome>();
    auto operation = make(platform::net::URLRequest(server_->url("/s")), out);
    EXPECT_TRUE(operation->isReady());
    EXPECT_TRUE(operation->isConcurrent());
    operation->start();
    operation->start();  // a second start does nothing
    wait(out, operation);
    EXPECT_EQ(out->completions, 1);
    EXPECT_EQ(out->stateKeys, (std::vector<std::string>{"isExecuting", "isReady", "isFinished", "isExecuting"}));
    // The end is reached on the worker thread: the same one for every request.
    ASSERT_EQ(out->stateThreads.size(), 4u);
    EXPECT_EQ(out->stateThreads[2], worker) << i;
    EXPECT_FALSE(operation->isExecuting());
  }
  EXPECT_EQ(server_->requestCount(), 3u);
}

// Threads that start one operation at the same moment: one of them moves
// it to executing, and the request goes out once.
TEST_F(KDHTTPRequestOperationTest, ThreadsStartingOneOperationTogetherSendItOnce) {
  server_->route("/once", Reply::text("once"));
  constexpr int kTries = 200;
  constexpr int kThreads = 8;
  for (int t = 0; t < kTries; ++t) {
    auto out = std::make_shared<Outcome>();
    auto operation = make(platform::net::URLRequest(server_->url("/once")), out);
    std::latch go(kThreads);
    std::vector<std::thread> starters;
    for (int i = 0; i < kThreads; ++i)
      starters.emplace_back([&] {
        go.arrive_and_wait();
        operation->start();
      });
    for (auto& starter : starters) starter.join();
    wait(out, operation);
    EXPECT_EQ(out->completions, 1);
    EXPECT_EQ(std::count(out->stateKeys.begin(), out->stateKeys.end(), "isExecuting"), 2);  // started, finished
  }
  KDWorkerThread::shared().waitUntilIdle();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(server_->requestCount(), static_cast<std::size_t>(kTries));
}

TEST_F(KDHTTPRequestOperationTest, AReplyCutShortIsAFailureWithTheBodySoFarAndALogLine) {
  Reply cut = Reply::text(std::string(4096, 'x'));
  cut.dropAfterBytes = 100;
  server_->route("/cut", cut);
  platform::log::Capture log;
  auto out = run(platform::net::URLRequest(server_->url("/cut")));
  EXPECT_EQ(out->completions, 0);
  ASSERT_EQ(out->errors, 1);
  EXPECT_LE(out->body.size(), 100u);
  EXPECT_EQ(out->status, 200);
  EXPECT_TRUE(log.contains("push request ended with NSURLErrorDomain"));
}

}  // namespace
