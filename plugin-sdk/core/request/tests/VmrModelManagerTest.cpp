/*
 * Runs real managers against a local HTTP server and checks what is sent, which handler runs and
 * when the request key is let go. TestManager records each hook's argument, so the length of a
 * list tells how often that hook ran. The fixture answers /feature from two fields that a test
 * sets before it loads. Most checks follow the same order: load, wait until no manager is in
 * flight, then compare the records with the posts the server saw.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "plugin-sdk/core/request/VmrHttpRequest.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/testing/VmrServerTest.h"

namespace {

using platform::Json;
using standin::RecordedRequest;
using standin::Reply;

// A feature whose URL and parameters a test sets, and which records its handlers.
class TestNetworkServer : public VmrNetworkServer {
 public:
  std::optional<std::string> getURLString() override { return url; }
  std::optional<Json> getPostData() override { return params; }
  std::optional<std::string> url;
  Json params = {{"a", "1"}};
};

class TestManager : public VmrModelManager {
 public:
  // The network server is made here and kept public, so a test can change the URL or parameters
  // between two loads of one manager.
  TestManager(std::string url, Json params = {{"a", "1"}}) : network(std::make_shared<TestNetworkServer>()) {
    network->url = std::move(url);
    network->params = std::move(params);
  }
  std::shared_ptr<VmrNetworkServer> networkServer() override { return network; }
  // An empty optional is recorded as the text "none", so a handler that ran without a body still
  // adds an entry.
  void handleBodyData(const std::optional<Json>& body) override { bodies.push_back(body.value_or(Json("none"))); }
  void handleResponseErrorInfo(const std::optional<Json>& info) override { errors.push_back(info.value_or(Json("none"))); }
  void hanleResponseFileData(const std::optional<platform::Data>& data) override {
    files.push_back(data ? platform::stringFromData(*data) : "none");
  }
  std::shared_ptr<TestNetworkServer> network;
  std::vector<Json> bodies;
  std::vector<Json> errors;
  std::vector<std::string> files;
};

class VmrModelManagerTest : public vmr::testing::VmrServerTest {
 protected:
  void SetUp() override {
    VmrServerTest::SetUp();
    // The reply and delay are read when a request arrives, not when the route is set, so a test
    // may change them after SetUp.
    server->handle("POST", "/feature", [this](const RecordedRequest&) {
      return Reply::json(reply).withDelay(delay);
    });
  }
  // A manager leaves the in-flight list only after its reply has been handled, so the records are
  // complete once the count is 0. The ASSERT returns from this helper only; the test that called
  // it runs on.
  void waitForReplies() { ASSERT_TRUE(waitFor([] { return VmrModelManager::managersInFlight() == 0; })); }
  std::size_t posts() { return server->requestsTo("/feature").size(); }

  std::string reply = R"({"code":"0","body":{"x":1}})";
  double delay = 0;
};

TEST_F(VmrModelManagerTest, IdenticalRequestsSendOnePost) {
  // The delay keeps the first request in flight while the second manager tries the same URL and
  // parameters.
  delay = 0.2;
  auto first = std::make_shared<TestManager>(server->url("/feature"));
  auto second = std::make_shared<TestManager>(server->url("/feature"));
  first->loadData();
  second->loadData();
  waitForReplies();
  EXPECT_EQ(posts(), 1u);
  EXPECT_EQ(first->bodies, std::vector<Json>{Json({{"x", 1}})});
  // A dropped duplicate is silent: the second manager gets neither a body nor an error.
  EXPECT_TRUE(second->bodies.empty() && second->errors.empty());

  second->loadData();  // after the first reply was handled
  waitForReplies();
  EXPECT_EQ(posts(), 2u);
  EXPECT_EQ(second->bodies.size(), 1u);
  EXPECT_EQ(server->requestsTo("/feature")[0].formValue("a"), "1");  // form fields
}

TEST_F(VmrModelManagerTest, OverlappingRequestsOfOneManagerEachGetTheirOwnReply) {
  server->handle("POST", "/echo", [](const RecordedRequest& request) {
    const std::string a = request.formValue("a");
    // The first request's reply comes last.
    return Reply::json(Json({{"code", "0"}, {"body", {{"a", a}}}}).dump()).withDelay(a == "1" ? 0.4 : 0.1);
  });
  auto manager = std::make_shared<TestManager>(server->url("/echo"), Json{{"a", "1"}});
  // The parameters are part of the key, so {"a":"1"} and {"a":"2"} at one URL do not block each
  // other.
  const std::string firstKey = VmrModelManager::requestKey(server->url("/echo"), Json{{"a", "1"}});
  const std::string secondKey = VmrModelManager::requestKey(server->url("/echo"), Json{{"a", "2"}});
  manager->loadData();
  // The same network server now describes another request; the one already sent keeps its own
  // parameters and callbacks.
  manager->network->params = {{"a", "2"}};
  manager->loadData();
  EXPECT_TRUE(VmrModelManager::isRequestInFlight(firstKey) && VmrModelManager::isRequestInFlight(secondKey));
  waitForReplies();
  // The order is that of the replies, not of the loads: "2" comes after 0.1 s and "1" after 0.4 s.
  EXPECT_EQ(manager->bodies, (std::vector<Json>{{{"a", "2"}}, {{"a", "1"}}}));
  EXPECT_FALSE(VmrModelManager::isRequestInFlight(firstKey));
  EXPECT_FALSE(VmrModelManager::isRequestInFlight(secondKey));

  // The first request is not refused afterwards.
  manager->network->params = {{"a", "1"}};
  // This repeats the first key. A key still held would drop the load and leave both counts at 2.
  manager->loadData();
  waitForReplies();
  EXPECT_EQ(server->requestsTo("/echo").size(), 3u);
  EXPECT_EQ(manager->bodies.size(), 3u);
}

TEST_F(VmrModelManagerTest, EveryEndingLetsTheKeyGo) {
  struct Case {
    const char* ending;
    Reply answer;
    bool cancel;  // cancelled while in flight
    bool toBody;
  } cases[] = {
      {"a reply", Reply::json(reply).withDelay(0.3), false, true},
      {"an HTTP failure", Reply::statusOnly(500), false, false},
      {"a cancel", Reply::json(reply).withDelay(0.3), true, false},
  };
  // The URL and parameters are the same in each round, so a key left behind by one ending would
  // also stop the next case.
  for (const Case& c : cases) {
    server->route("POST", "/ending", c.answer);
    const std::string url = server->url("/ending");
    const std::string key = VmrModelManager::requestKey(url, Json{{"a", "1"}});
    auto manager = std::make_shared<TestManager>(url);
    manager->loadData();
    // This holds even for the undelayed 500, because replies are handled on the main thread and
    // the test has not yet given it up.
    ASSERT_TRUE(VmrModelManager::isRequestInFlight(key)) << c.ending;
    // A cancel ends like a transfer failure: the error handler runs once and the key is released.
    if (c.cancel) VmrHttpRequest::sharedVmrHttpRequest()->cancelRequest(url);
    waitForReplies();
    EXPECT_EQ(manager->bodies.size(), c.toBody ? 1u : 0u) << c.ending;
    EXPECT_EQ(manager->errors.size(), c.toBody ? 0u : 1u) << c.ending;
    EXPECT_FALSE(VmrModelManager::isRequestInFlight(key)) << c.ending;
  }
}

TEST_F(VmrModelManagerTest, ManagerLivesUntilItsReplyIsHandled) {
  std::weak_ptr<TestManager> weak;
  {
    auto manager = std::make_shared<TestManager>(server->url("/feature"));
    weak = manager;
    manager->loadData();
  }
  // The local pointer is gone, so only the in-flight request can be keeping the manager alive.
  EXPECT_FALSE(weak.expired());
  waitForReplies();
  // Nothing may hold the manager once its reply is handled; a leftover reference in a callback
  // would show here.
  EXPECT_TRUE(weak.expired());
}

TEST_F(VmrModelManagerTest, EnvelopeJudging) {
  struct Case {
    std::string body;
    bool toBody;
  } cases[] = {
      {R"({"code":"0","body":{"x":1}})", true},
      {R"({"code":"0"})", true},               // no body: nothing is handed
      {R"({"code":0,"body":{"x":1}})", false},  // a numeric code
      {R"({"code":"1","body":{}})", false},
      {"", false},                              // an empty "data"
      {"<html>not json</html>", false},
  };
  for (const auto& c : cases) {
    reply = c.body;
    auto manager = std::make_shared<TestManager>(server->url("/feature"));
    manager->loadData();
    waitForReplies();
    // The envelope without "body" counts as a success: handleBodyData runs with an empty optional,
    // recorded as "none".
    EXPECT_EQ(manager->bodies.size(), c.toBody ? 1u : 0u) << c.body;
    ASSERT_EQ(manager->errors.size(), c.toBody ? 0u : 1u) << c.body;
    if (!c.toBody) {
      // A refused envelope reaches the error handler with the reply text unchanged under "data",
      // for example the HTML page.
      EXPECT_EQ(manager->errors[0]["data"], c.body);  // the reply information itself
    }
  }
  // The route now fails at HTTP level, so there is no envelope to judge and the error is just
  // {"status": 1}.
  server->route("POST", "/feature", Reply::statusOnly(500));
  auto manager = std::make_shared<TestManager>(server->url("/feature"));
  manager->loadData();
  waitForReplies();
  EXPECT_EQ(manager->errors, std::vector<Json>{Json({{"status", 1}})});
}

TEST_F(VmrModelManagerTest, NothingIsSentWithoutNetworkOrUrl) {
  platform::net::Reachability::setStatus(platform::net::NetworkStatus::NotReachable);
  auto offline = std::make_shared<TestManager>(server->url("/feature"));
  offline->loadData();
  // The network is restored first, so the empty URL is the only thing that can stop the next load.
  platform::net::Reachability::setStatus(platform::net::NetworkStatus::ReachableViaWiFi);
  auto noUrl = std::make_shared<TestManager>("");
  noUrl->loadData();
  // The key of the empty URL must not stay held after a load that sent nothing.
  EXPECT_FALSE(VmrModelManager::isRequestInFlight(VmrModelManager::requestKey("", Json{{"a", "1"}})));
  EXPECT_EQ(VmrModelManager::managersInFlight(), 0u);
  EXPECT_EQ(posts(), 0u);
  EXPECT_TRUE(offline->errors.empty() && noUrl->errors.empty());
}

TEST_F(VmrModelManagerTest, TimeOutIsThirtySecondsOn2G) {
  struct Case {
    platform::net::NetworkStatus status;
    const char* radio;
    double timeOut;
  } cases[] = {
      {platform::net::NetworkStatus::ReachableViaWWAN, platform::radio::kEdge, 30},
      {platform::net::NetworkStatus::ReachableViaWWAN, platform::radio::kLTE, 10},
      {platform::net::NetworkStatus::ReachableViaWiFi, "", 10},
  };
  for (const auto& c : cases) {
    platform::net::Reachability::setStatus(c.status, c.radio);
    auto manager = std::make_shared<TestManager>(server->url("/feature"), Json{{"radio", c.radio}});
    manager->loadData();
    // The interval is read from the shared HTTP layer straight after loadData has set it: 30 for
    // the EDGE case, 10 for LTE and Wi-Fi.
    EXPECT_EQ(VmrHttpRequest::sharedVmrHttpRequest()->network()->networkHelper()->timeoutInterval(), c.timeOut)
        << c.radio;
    waitForReplies();
  }
}

TEST_F(VmrModelManagerTest, FileDataPath) {
  delay = 0.2;
  auto text = std::make_shared<TestManager>(server->url("/feature"));
  auto file = std::make_shared<TestManager>(server->url("/feature"));
  text->loadData();
  file->loadFileData();  // still sent while the text request is in flight
  waitForReplies();
  // Both posts have the same URL and parameters, so the count of 2 shows that the file path
  // ignores the text request's key.
  EXPECT_EQ(posts(), 2u);
  // The file path hands over the whole reply, envelope included, without judging "code".
  EXPECT_EQ(file->files, std::vector<std::string>{reply});

  auto noUrl = std::make_shared<TestManager>("");
  noUrl->loadFileData();  // released at once, no call-back
  EXPECT_EQ(VmrModelManager::managersInFlight(), 0u);
  EXPECT_TRUE(noUrl->files.empty() && noUrl->errors.empty());
}

TEST_F(VmrModelManagerTest, DataVersionComparison) {
  class Versioned : public VmrDatabaseServer {
   public:
    std::optional<std::string> dataVersion() override { return version; }
    std::optional<std::string> version;
  };
  auto manager = std::make_shared<TestManager>("");
  auto database = std::make_shared<Versioned>();
  // TestManager does not override databaseServer, so the one set here is the one the comparison
  // uses.
  manager->setDatabaseServer(database);
  // With no local version there is nothing to compare, so an update is wanted.
  EXPECT_TRUE(manager->checkIsUpdateLocalDataWithNetworkDataVersion("v1"));
  database->version = "V1";
  // "V1" and "v1" differ only in letter case and count as the same version.
  EXPECT_FALSE(manager->checkIsUpdateLocalDataWithNetworkDataVersion("v1"));
  EXPECT_TRUE(manager->checkIsUpdateLocalDataWithNetworkDataVersion("v2"));
  // A missing network version also asks for an update, even though a local one is stored.
  EXPECT_TRUE(manager->checkIsUpdateLocalDataWithNetworkDataVersion(std::nullopt));
}

}  // namespace
