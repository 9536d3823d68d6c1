// Servers that never stop: endless and dripping bodies, gzip bombs, gzip
// bodies cut short, and files that changed between two parts of a download.
// Each is refused cleanly with the platform's code, within bounded memory,
// and the client answers the next request as usual.
#include <fstream>
#include <sstream>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/net/tests/NetTestSupport.h"
#include "standin/servers/HostileServer.h"

namespace platform::net::testing {
namespace {

using standin::HostileServer;
using standin::Reply;

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class HostileReplyTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    hostile = HostileServer::start();
    ASSERT_TRUE(hostile);
    // Several tests look for the net channel's messages in a log capture.
    platform::log::setEnabled("net", true);
    server->route("/ping", Reply::text("pong"));
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when this pointer may still be null.
    if (hostile) hostile->stop();
    NetTest::TearDown();
  }
  // The timeout belongs to the request, while the 60 seconds below cap the test's own wait. If
  // that cap runs out, a failure is recorded and an empty result returned, so the caller's checks
  // still run.
  HTTPResult hostileGet(const std::string& pathAndQuery, double timeout = 30) {
    std::optional<HTTPResult> result;
    client->dataTask(URLRequest(hostile->url(pathAndQuery), timeout), [&](const HTTPResult& r) { result = r; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 60));
    return result.value_or(HTTPResult{});
  }
  // Asks the well-behaved server through the same client that has just dropped a transfer, so a
  // client left stuck by it shows up here.
  void expectStillAnswering() {
    HTTPResult next = get("/ping");
    EXPECT_TRUE(next.ok());
    EXPECT_EQ(next.text(), "pong");
  }

  std::unique_ptr<HostileServer> hostile;
};

TEST_F(HostileReplyTest, BodiesPastTheLimitFailAndStopTheTransfer) {
  settings::setMaximumBodyBytes(1 << 20);
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      // 10 GB, announced: refused from its head.
      {"a 10 GB reply with its length", "/endless?announce=1"},
      // 10 GB without a length: stopped once past the limit.
      {"a 10 GB reply without a length", "/endless"},
      // 256 MiB of zeros in a few hundred KB of gzip.
      {"a gzip bomb", "/gzip-bomb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so that a message from one case cannot satisfy the check of the
    // next.
    platform::log::Capture log;
    // The cases share one server, so the difference is what counts. Its bound of 64 MiB
    // (67,108,864 bytes) leaves room for data already in flight, yet is far below 10 GB.
    const std::uint64_t before = hostile->bytesSent();
    HTTPResult result = hostileGet(c.path);
    EXPECT_EQ(result.errorCode(), errc::kDataLengthExceedsMaximum);
    EXPECT_TRUE(result.data.empty());
    EXPECT_TRUE(log.contains("reply over the limit of 1048576 bytes"));
    // The server was stopped long before the end (socket buffers aside).
    EXPECT_LT(hostile->bytesSent() - before, 64u << 20);
    expectStillAnswering();
  }
  // The limit itself passes.
  HTTPResult exact = hostileGet("/endless?bytes=1048576");
  // 1,048,576 is exactly 1 << 20, so a body is refused from one byte above the limit, not at it.
  EXPECT_TRUE(exact.ok());
  EXPECT_EQ(exact.data.size(), 1u << 20);
}

TEST_F(HostileReplyTest, TheDefaultBodyLimitIs64MiB) {
  // Defaults are read first, before this test lowers the limit further down.
  EXPECT_EQ(settings::maximumBodyBytes(), 64 << 20);
  // 64 MiB is 67,108,864 bytes; this reply announces one more.
  HTTPResult result = hostileGet("/endless?announce=1&bytes=67108865");
  EXPECT_EQ(result.errorCode(), errc::kDataLengthExceedsMaximum);
  EXPECT_EQ(settings::dataTaskTimeout(), 60);
  // A HEAD reply announces a body it does not send.
  server->route("/large", Reply::bytes(std::string(2 << 20, 'x')));
  // The 2 MiB that the HEAD reply announces are now over the limit. A check of the announced
  // length that ignored the method would refuse a reply with no body to read.
  settings::setMaximumBodyBytes(1 << 20);
  URLRequest head(server->url("/large"));
  head.httpMethod = "HEAD";
  HTTPResult headResult = load(head);
  EXPECT_TRUE(headResult.ok());
  EXPECT_EQ(headResult.statusCode(), 200);
}

TEST_F(HostileReplyTest, ADrippingServerRunsIntoTheDataTaskLimit) {
  // A byte every 20 ms never trips the 30 s inactivity rule; the data task's
  // own limit (short here: the engine's clock is real) ends it.
  settings::setDataTaskTimeout(0.5);
  platform::log::Capture log;
  // 2,000 bytes at 20 ms each would take 40 seconds. The limit of 0.5 seconds ends the transfer
  // after roughly 25 of them, well within the wait of 60 seconds.
  HTTPResult result = hostileGet("/drip?every_ms=20&bytes=2000");
  EXPECT_EQ(result.errorCode(), errc::kTimedOut);
  EXPECT_TRUE(log.contains("data task over the limit of 0.5 seconds"));
  EXPECT_LT(hostile->bytesSent(), 2000u);
  expectStillAnswering();

  // Downloads keep only the inactivity rule: the same drip, shorter, completes.
  const std::string path = sandboxRoot() + "/drip.bin";
  std::optional<DownloadResult> download;
  // 40 bytes at 20 ms take about 0.8 seconds, which is longer than the 0.5 seconds still set for
  // data tasks. The download would fail here if that limit applied to it too.
  client->downloadTask(URLRequest(hostile->url("/drip?every_ms=20&bytes=40"), 30), path, nullptr,
                       [&](const DownloadResult& r) { download = r; });
  ASSERT_TRUE(waitUntil([&] { return download.has_value(); }, 60));
  EXPECT_TRUE(download->ok());
  EXPECT_EQ(download->length, 40);
}

TEST_F(HostileReplyTest, ADownloadWithoutALimitOfItsOwnStopsAtTheProcesssLimit) {
  EXPECT_EQ(settings::maximumDownloadBytes(), 256LL * 1024 * 1024);
  // Low enough to tell the two limits apart: the 3,000 bytes of the second download are over this
  // one but under the caller's 4,000. They pass because the caller's limit replaces the process's;
  // taking the smaller of the two would refuse them.
  settings::setMaximumDownloadBytes(1000);
  const std::string path = sandboxRoot() + "/endless.bin";
  std::optional<DownloadResult> download;
  client->downloadTask(URLRequest(hostile->url("/endless"), 30), path, nullptr,
                       [&](const DownloadResult& r) { download = r; });
  ASSERT_TRUE(waitUntil([&] { return download.has_value(); }, 60));
  EXPECT_EQ(download->errorCode(), errc::kDataLengthExceedsMaximum);
  // The second download goes to the same path, so a partial file left here could be taken for
  // something to continue.
  EXPECT_FALSE(FileManager::fileExistsAtPath(path));
  // A caller's own limit stands above it.
  std::optional<DownloadResult> own;
  client->downloadTask(URLRequest(hostile->url("/endless?bytes=3000&announce=1"), 30), path, nullptr,
                       [&](const DownloadResult& r) { own = r; }, nullptr, 4000);
  ASSERT_TRUE(waitUntil([&] { return own.has_value(); }, 60));
  EXPECT_TRUE(own->ok());
  EXPECT_EQ(own->length, 3000);
}

TEST_F(HostileReplyTest, AGzipBodyCutShortIsAnError) {
  // Not const, because the second path ends in "keep=" and gets its number once the compressed
  // length is known.
  struct Case {
    const char* name;
    std::string path;
    int code;
  } cases[] = {
      {"cut in the middle", "/gzip-cut", errc::kCannotDecodeContentData},
      {"only the trailer missing", "/gzip-cut?keep=", errc::kCannotDecodeContentData},
      {"whole", "/gzip-cut?keep=100000000", 0},
  };
  // The whole compressed length, less its 8-byte trailer.
  HTTPResult whole = hostileGet("/gzip-cut?keep=100000000");
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole.text(), HostileServer::gzipCutText());
  // Content-Length counts the compressed bytes on the wire, not the decoded text, and so is the
  // right base for the cut.
  const std::string wholeLength = whole.response->headers.get("Content-Length");
  // The index must follow the table's order. With the 8 bytes of checksum and length gone, the
  // compressed data itself is still complete: a whole length of 5,000 would give keep=4992. The
  // text could be decoded in full, so the error has to come from noticing that the gzip stream did
  // not end properly.
  cases[1].path += std::to_string(std::stoul(wholeLength) - 8);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HTTPResult result = hostileGet(c.path);
    EXPECT_EQ(result.errorCode(), c.code);
  }
  // The local server's honest gzip still reads.
  Reply compressed = Reply::text(HostileServer::gzipCutText());
  compressed.contentEncoding = "gzip";
  server->route("/gzip", compressed);
  HTTPResult honest = get("/gzip");
  ASSERT_TRUE(honest.ok());
  EXPECT_EQ(honest.text(), HostileServer::gzipCutText());
}

TEST_F(HostileReplyTest, DownloadsStopAtTheCallersLimit) {
  const std::string path = sandboxRoot() + "/big.bin";
  struct Case {
    const char* name;
    std::string url;
  } cases[] = {
      {"announced", "/endless?announce=1"},
      {"not announced", "/endless"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::log::Capture log;
    std::optional<DownloadResult> result;
    // The last argument is this call's own limit, and the log message below must name the same
    // number.
    client->downloadTask(URLRequest(hostile->url(c.url), 30), path, nullptr,
                         [&](const DownloadResult& r) { result = r; }, nullptr, 100000);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 60));
    EXPECT_EQ(result->errorCode(), errc::kDataLengthExceedsMaximum);
    EXPECT_TRUE(log.contains("reply over the limit of 100000 bytes"));
    // Both cases write to one path, so a leftover from the first would turn the second into a
    // resumed download.
    EXPECT_FALSE(std::ifstream(path).good());  // nothing to continue
  }
}

// Each case makes two attempts at one path. The first, from /first.bin, breaks off and leaves a
// partial file with its validator beside it; the second, from /package.bin, picks them up. The
// state to resume from thus hangs on the path on disk, not on the URL.
TEST_F(HostileReplyTest, AResumedDownloadSendsItsValidatorAndStartsOverWhenTheFileChanged) {
  const std::string path = sandboxRoot() + "/package.bin";
  std::string version1(200000, 'a'), version2(200000, 'b');
  // The handler captures these by reference, so the loop can change the served file between two
  // attempts without a new route.
  std::string current = version1, etag = "\"v1\"";
  bool honourIfRange = true;
  // Range and If-Range answered by hand: 206 only while the validator matches.
  server->handle("/package.bin", [&](const standin::RecordedRequest& request) {
    const std::string range = request.header("Range");
    // With honourIfRange off this is true even for a stale validator: the server then sends a part
    // of the new file, and the client has to notice by the ETag.
    const bool matches = !request.hasHeader("If-Range") || request.header("If-Range") == etag || !honourIfRange;
    Reply reply = Reply::bytes(current);
    // Turns off the server's own range handling, leaving the answer to the code below.
    reply.supportsRange = false;
    reply.withHeader("ETag", etag);
    if (!range.empty() && matches) {
      // Skips the six characters of "bytes=", and the parse stops at the dash: "bytes=1000-" gives
      // 1000. The reply then carries "bytes 1000-199999/200000", whose last position is inclusive.
      const std::size_t from = std::stoul(range.substr(6));
      reply.status = 206;
      reply.body = current.substr(from);
      reply.withHeader("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(current.size() - 1) +
                                            "/" + std::to_string(current.size()));
    }
    return reply;
  });
  auto download = [&] {
    std::optional<DownloadResult> result;
    client->downloadTask(URLRequest(server->url("/package.bin")), path, nullptr,
                         [&](const DownloadResult& r) { result = r; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    return result.value_or(DownloadResult{});
  };
  struct Case {
    const char* name;
    bool changed;
    bool honoursIfRange;
    bool resumed;
  } cases[] = {
      {"unchanged: continued", false, true, true},
      {"changed: the server sends it whole", true, true, false},
      {"changed, If-Range ignored: the validator differs, started over", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    current = version1;
    etag = "\"v1\"";
    honourIfRange = c.honoursIfRange;
    // Clears the finished file of the previous case, so that the first attempt starts from
    // nothing.
    std::remove(path.c_str());
    // A first attempt that broke off, leaving 1,000 bytes and the validator.
    {
      Reply broken = Reply::bytes(version1).withHeader("ETag", "\"v1\"");
      broken.dropAfterBytes = 1000;
      server->route("/first.bin", broken);
      std::optional<DownloadResult> first;
      client->downloadTask(URLRequest(server->url("/first.bin")), path, nullptr,
                           [&](const DownloadResult& r) { first = r; });
      ASSERT_TRUE(waitUntil([&] { return first.has_value(); }));
      EXPECT_FALSE(first->ok());
    }
    // The validator is kept as sent, quotes included, followed by a newline.
    EXPECT_EQ(readAll(path + ".validator"), "\"v1\"\n");
    if (c.changed) {
      current = version2;
      etag = "\"v2\"";
    }
    DownloadResult second = download();
    ASSERT_TRUE(second.ok());
    auto sent = server->requestsTo("/package.bin");
    ASSERT_FALSE(sent.empty());
    // The first request is the one to look at, since a client that starts over may send another
    // without the validator.
    EXPECT_EQ(sent.front().header("If-Range"), "\"v1\"");
    EXPECT_EQ(second.resumed, c.resumed);
    // Both versions are 200,000 bytes long, so the length would not reveal 1,000 old bytes
    // followed by new ones; comparing the content does.
    EXPECT_EQ(readAll(path), current);
    EXPECT_FALSE(std::ifstream(path + ".validator").good());  // complete: nothing to continue
    // Keeps front() in the next case from returning a request of this one.
    server->clearRequests();
  }
}

}  // namespace
}  // namespace platform::net::testing
