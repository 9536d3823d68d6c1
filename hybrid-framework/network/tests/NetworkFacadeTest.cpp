#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/network/KVInterface_Network.h"
#include "hybrid-framework/network/tests/NetworkTestSupport.h"
#include "platform/foundation/RunLoop.h"

namespace {

using platform::Json;
using standin::Reply;

struct TextResult {
  Json result;
  int failed = -1;
  bool onMain = false;
  int calls = 0;
};

class NetworkFacadeTest : public kvnet_testing::NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    network = KVInterface_Network::create();
  }
  void TearDown() override {
    network.reset();
    NetworkTest::TearDown();
  }

  KVInterface_Network::TextCallback recordInto(TextResult& out) {
    return [&out](const Json& result, int failed) {
      out.result = result;
      out.failed = failed;
      out.onMain = platform::RunLoop::isMainThread();
      ++out.calls;
    };
  }

  TextResult post(const std::string& path, const Json& fields, double timeOut = 5, std::uint32_t retries = 0) {
    TextResult out;
    network->postRequestWithURL(server->url(path), fields, timeOut, retries, recordInto(out));
    EXPECT_TRUE(waitUntil([&] { return out.calls > 0; }));
    return out;
  }

  std::shared_ptr<KVInterface_Network> network;
};

TEST_F(NetworkFacadeTest, FormPostSendsFieldsAndAnswersOnTheMainThread) {
  server->route("POST", "/api/save", Reply::text("{\"code\":\"0\"}"));
  TextResult r = post("/api/save", Json{{"name", "O'Brien"}, {"city", "上海"}, {"empty", ""}});
  EXPECT_EQ(r.failed, 0);
  EXPECT_TRUE(r.onMain);
  EXPECT_EQ(r.result, (Json{{"data", "{\"code\":\"0\"}"}, {"header", {{"error", "error"}}}, {"status", 0u}}));
  EXPECT_TRUE(r.result["status"].is_number_unsigned());
  auto request = server->lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->header("Content-Type").rfind("application/x-www-form-urlencoded", 0), 0u);
  EXPECT_EQ(request->formValue("name"), "O'Brien");
  EXPECT_EQ(request->formValue("city"), "上海");
  EXPECT_EQ(request->form.size(), 3u);
}

TEST_F(NetworkFacadeTest, RetriesOnlyOnTimeOut) {
  // One path per case: an attempt that timed out may reach the server late on a busy machine.
  server->route("/slow-once", neverAnswers());
  server->route("/slow-thrice", neverAnswers());
  server->route("/broken", Reply::statusOnly(500));
  struct Case {
    const char* path;
    std::uint32_t retries;
    double timeOut;
    std::size_t attempts;
    std::int32_t code;
  };
  const std::vector<Case> cases = {
      {"/slow-once", 0, 0.3, 1, -1001},
      {"/slow-thrice", 2, 0.3, 3, -1001},
      {"/broken", 5, 5, 1, -1011},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " retries " + std::to_string(c.retries));
    TextResult r = post(c.path, Json{{"k", "v"}}, c.timeOut, c.retries);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.calls, 1);
    waitUntil([&] { return server->requestsTo(c.path).size() >= c.attempts; });
    EXPECT_EQ(server->requestsTo(c.path).size(), c.attempts);
    EXPECT_EQ(KVNetworkStatusCode(r.result), c.code);
    EXPECT_EQ(r.result, (Json{{"status", static_cast<std::uint32_t>(c.code)}}));  // no body, no header
  }
  // A time-out is stored as its 32-bit two's complement.
  EXPECT_EQ(static_cast<std::uint32_t>(-1001), 4294966295u);
}

TEST_F(NetworkFacadeTest, GetResultsForEmptyAndNonTextBodies) {
  server->route("GET", "/empty", Reply::text(""));
  server->route("GET", "/binary", Reply::bytes(std::string("\xff\xfe\x00\x01", 4)));
  for (const char* path : {"/empty", "/binary"}) {
    SCOPED_TRACE(path);
    TextResult r;
    network->getRequestWithURL(server->url(path), 5, 0, recordInto(r));
    ASSERT_TRUE(waitUntil([&] { return r.calls > 0; }));
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(r.result, (Json{{"data", ""}, {"header", {{"error", "error"}}}, {"status", 0u}}));
  }
  // The one-argument form takes the URL from the array.
  TextResult r;
  network->getRequest(Json::array({server->url("/empty")}), recordInto(r));
  ASSERT_TRUE(waitUntil([&] { return r.calls > 0; }));
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(server->lastRequest()->method, "GET");
}

TEST_F(NetworkFacadeTest, DataRequestsDeliverBytesOrTheStatus) {
  server->route("/bytes", Reply::bytes(std::string("\x00\x01\xff", 3)));
  server->route("/missing", Reply::statusOnly(404));
  struct Outcome {
    std::optional<platform::Data> data;
    Json info;
    int failed = -1;
  };
  Outcome got, post, missing;
  auto into = [](Outcome& o) {
    return [&o](const std::optional<platform::Data>& d, const Json& info, int failed) {
      o.data = d;
      o.info = info;
      o.failed = failed;
    };
  };
  network->getDataRequestWithURL(server->url("/bytes"), 5, 0, into(got));
  network->postDataRequestWithURL(server->url("/bytes"), Json{{"a", "1"}}, 5, 0, into(post));
  network->getDataRequestWithURL(server->url("/missing"), 5, 3, into(missing));
  ASSERT_TRUE(waitUntil([&] { return got.failed >= 0 && post.failed >= 0 && missing.failed >= 0; }));
  for (Outcome* o : {&got, &post}) {
    EXPECT_EQ(o->failed, 0);
    EXPECT_EQ(o->data, (platform::Data{0, 1, 0xff}));
    EXPECT_EQ(o->info, (Json{{"status", 0u}}));
  }
  EXPECT_EQ(missing.failed, 1);
  EXPECT_EQ(missing.data, std::nullopt);
  EXPECT_EQ(KVNetworkStatusCode(missing.info), -1011);
  EXPECT_EQ(server->requestsTo("/missing").size(), 1u);
}

TEST_F(NetworkFacadeTest, BadArgumentsAndEmptyUrls) {
  server->route("/ok", Reply::text("ok"));
  TextResult emptyUrl, oneElement, notText, last;
  network->postRequestWithURL("", Json{{"a", "1"}}, 5, 0, recordInto(emptyUrl));
  network->getRequestWithURL("", 5, 0, recordInto(emptyUrl));
  network->downloadTask("", sandboxRoot() + "/x", [&](int, const auto&, const Json&, std::int64_t, std::int64_t) {
    ++emptyUrl.calls;
  });
  network->postRequest(Json::array({server->url("/ok")}), recordInto(oneElement));
  network->getRequest(Json::array({42}), recordInto(notText));
  network->getRequestWithURL(server->url("/ok"), 5, 0, recordInto(last));
  ASSERT_TRUE(waitUntil([&] { return last.calls > 0 && oneElement.calls > 0 && notText.calls > 0; }));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(emptyUrl.calls, 0);
  EXPECT_EQ(oneElement.failed, 1);
  EXPECT_EQ(oneElement.calls, 1);
  EXPECT_EQ(notText.failed, 1);
  EXPECT_EQ(server->requestCount(), 1u);  // only the last request went out
}

TEST_F(NetworkFacadeTest, QueueWidthBoundsRunningRequests) {
  EXPECT_EQ(network->maxQueue(), -1);
  network->setMaxQueue(0);
  network->setMaxQueue(-1);
  EXPECT_EQ(network->maxQueue(), -1);
  network->setMaxQueue(1);
  EXPECT_EQ(network->maxQueue(), 1);

  Reply gated = Reply::text("done");
  gated.gate = "go";
  server->route("/gated", gated);
  TextResult first, second;
  network->getRequestWithURL(server->url("/gated"), 5, 0, recordInto(first));
  network->getRequestWithURL(server->url("/gated"), 5, 0, recordInto(second));
  ASSERT_TRUE(waitUntil([&] { return server->waitingAt("go") == 1; }));
  EXPECT_EQ(server->requestCount(), 1u);  // the second one waits in the queue
  server->openGate("go");
  ASSERT_TRUE(waitUntil([&] { return first.calls > 0 && second.calls > 0; }));
  EXPECT_EQ(first.failed, 0);
  EXPECT_EQ(second.failed, 0);
  EXPECT_EQ(server->requestCount(), 2u);
}

TEST_F(NetworkFacadeTest, CancelByPatternEndsOnlyTheMatchingRequests) {
  Reply gated = Reply::text("done");
  gated.gate = "go";
  server->handlePrefix("", "/", [gated](const standin::RecordedRequest&) { return gated; });
  TextResult one, two, other, queued;
  network->setMaxQueue(3);
  network->getRequestWithURL(server->url("/plugin/one?v=1"), 5, 3, recordInto(one));
  network->postRequestWithURL(server->url("/Plugin/two"), Json{{"a", "b"}}, 5, 3, recordInto(two));
  network->getRequestWithURL(server->url("/other/three"), 5, 0, recordInto(other));
  network->getRequestWithURL(server->url("/plugin/queued"), 5, 0, recordInto(queued));  // waits for a slot
  ASSERT_TRUE(waitUntil([&] { return server->waitingAt("go") == 3; }));

  EXPECT_EQ(network->cancelRequest("("), 0);          // not an expression: nothing
  EXPECT_EQ(network->cancelRequest("one?v=1"), 0);    // "?" is special and does not match itself
  EXPECT_EQ(network->cancelRequest("/PLUGIN/"), 3);   // case-insensitive; running and queued
  ASSERT_TRUE(waitUntil([&] { return one.calls > 0 && two.calls > 0 && queued.calls > 0; }));
  for (TextResult* r : {&one, &two, &queued}) {
    EXPECT_EQ(r->failed, 1);
    EXPECT_EQ(r->calls, 1);
    EXPECT_EQ(KVNetworkStatusCode(r->result), -999);
  }
  EXPECT_EQ(other.calls, 0);
  server->openGate("go");
  ASSERT_TRUE(waitUntil([&] { return other.calls > 0; }));
  EXPECT_EQ(other.failed, 0);
  EXPECT_EQ(server->requestsTo("/plugin/queued").size(), 0u);
  EXPECT_EQ(server->requestsTo("/plugin/one").size(), 1u);  // cancelled requests are not retried
}

TEST_F(NetworkFacadeTest, EscapedPatternMatchesAQuery) {
  Reply gated = Reply::text("done");
  gated.gate = "go";
  server->route("/q", gated);
  TextResult r;
  network->getRequestWithURL(server->url("/q?id=7"), 5, 0, recordInto(r));
  ASSERT_TRUE(waitUntil([&] { return server->waitingAt("go") == 1; }));
  EXPECT_EQ(network->cancelRequest("/q\\?id=7"), 1);
  ASSERT_TRUE(waitUntil([&] { return r.calls > 0; }));
  EXPECT_EQ(KVNetworkStatusCode(r.result), -999);
}

TEST_F(NetworkFacadeTest, MultipartUploadCarriesFieldsAndOneFilePart) {
  server->route("POST", "/upload", Reply::text("stored"));
  TextResult r;
  network->uploadTask(server->url("/upload"), platform::Data{'P', 'N', 'G'}, "photo.png", "image/png", "",
                      Json{{"policy", "P-001"}, {"count", 2}}, 5, 0, recordInto(r));
  ASSERT_TRUE(waitUntil([&] { return r.calls > 0; }));
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(r.result["data"], "stored");
  auto request = server->lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->header("Content-Type").rfind("multipart/form-data", 0), 0u);
  ASSERT_EQ(request->parts.size(), 3u);
  EXPECT_EQ(request->parts[0].name, "policy");
  EXPECT_EQ(request->parts[0].content, "P-001");
  EXPECT_EQ(request->parts[1].content, "2");
  const auto* file = request->part("photo.png");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->fileName, "photo.png");
  EXPECT_EQ(file->contentType, "image/png");
  EXPECT_EQ(file->content, "PNG");

  // With a key the key names the part; without file data there is no file part.
  TextResult keyed, fieldsOnly;
  network->uploadTask(server->url("/upload"), platform::Data{'x'}, "a.txt", "text/plain", "attachment", Json(), 5, 0,
                      recordInto(keyed));
  ASSERT_TRUE(waitUntil([&] { return keyed.calls > 0; }));
  ASSERT_NE(server->lastRequest()->part("attachment"), nullptr);
  EXPECT_EQ(server->lastRequest()->part("attachment")->fileName, "a.txt");
  network->uploadTask(server->url("/upload"), std::nullopt, "a.txt", "text/plain", "", Json{{"only", "field"}}, 5, 0,
                      recordInto(fieldsOnly));
  ASSERT_TRUE(waitUntil([&] { return fieldsOnly.calls > 0; }));
  ASSERT_EQ(server->lastRequest()->parts.size(), 1u);
  EXPECT_EQ(server->lastRequest()->parts[0].fileName, "");
}

TEST_F(NetworkFacadeTest, DownloadResumesWhereItStopped) {
  std::string body(40000, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  int served = 0;
  server->handle("", "/package.zip", [&](const standin::RecordedRequest&) {
    Reply r = Reply::bytes(body, "application/zip");
    if (++served == 1) r.dropAfterBytes = 15000;  // the connection drops part-way
    return r;
  });
  const std::string path = sandboxRoot() + "/package.zip";

  struct Report {
    int state;
    bool hasResponse;
    std::int64_t first, second;
  };
  std::vector<Report> reports;
  auto record = [&](int state, const std::optional<platform::net::HTTPURLResponse>& response, const Json&,
                    std::int64_t first, std::int64_t second) {
    reports.push_back({state, response.has_value(), first, second});
  };
  auto ended = [&] { return !reports.empty() && reports.back().state != 2; };

  network->downloadTask(server->url("/package.zip"), path, record);
  ASSERT_TRUE(waitUntil(ended));
  EXPECT_EQ(reports.back().state, 1);
  EXPECT_FALSE(reports.back().hasResponse);
  EXPECT_EQ(reports.back().first, 0);
  std::error_code ec;
  auto partial = std::filesystem::file_size(path, ec);
  EXPECT_GT(partial, 0u);
  EXPECT_LT(partial, body.size());

  reports.clear();
  network->downloadTask(server->url("/package.zip"), path, record);
  ASSERT_TRUE(waitUntil(ended));
  ASSERT_EQ(reports.back().state, 0);
  EXPECT_TRUE(reports.back().hasResponse);
  EXPECT_EQ(reports.back().first, static_cast<std::int64_t>(body.size() - partial));  // the rest only
  EXPECT_EQ(reports.back().first, reports.back().second);
  auto request = server->lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->header("Range"), "bytes=" + std::to_string(partial) + "-");
  // Progress counts the bytes in the file, the resumed ones included.
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports.front().state, 2);
  EXPECT_GT(reports.front().first, static_cast<std::int64_t>(partial) - 1);
  EXPECT_EQ(reports[reports.size() - 2].first, static_cast<std::int64_t>(body.size()));
  EXPECT_EQ(reports[reports.size() - 2].second, static_cast<std::int64_t>(body.size()));

  std::ifstream in(path, std::ios::binary);
  std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored, body);
}

TEST_F(NetworkFacadeTest, LogLinesNameTheUrlWithoutQueryParametersOrBodies) {
  platform::log::setEnabled("hybrid", true);
  server->route("/slow", neverAnswers());
  server->route("/deny", Reply::text("secret-reply-body", 403));
  platform::log::Capture log;
  TextResult slow, deny;
  network->postRequestWithURL(server->url("/slow?ticket=T0P53CR3T"), Json{{"password", "hunter2"}}, 0.1, 1,
                              recordInto(slow));
  network->postRequestWithURL(server->url("/deny?sign=abcdef"), Json{{"secretKey", "k3y"}}, 5, 0, recordInto(deny));
  ASSERT_TRUE(waitUntil([&] { return slow.calls > 0 && deny.calls > 0; }));
  ASSERT_FALSE(log.lines().empty());
  EXPECT_TRUE(log.contains(server->url("/slow")));
  EXPECT_TRUE(log.contains(server->url("/deny")));
  for (const auto& line : log.lines()) {
    for (const char* secret : {"T0P53CR3T", "ticket", "hunter2", "password", "sign=", "k3y", "secretKey",
                               "secret-reply-body", "?"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

}  // namespace
