/*
 * Exercises downloads into a file against a local server: continuing a broken transfer, starting
 * over, leaving the file alone on an error reply, failing to create it and being cancelled. The
 * fixture supplies a fixed payload and a target path in the sandbox, and its helper turns the
 * asynchronous download into a blocking call. Tests set up both sides first, the server's route
 * and whatever is already on disk, because the bytes at the path decide whether a range is
 * requested.
 */
#include <openssl/evp.h>

#include <fstream>
#include <sstream>

#include "platform/foundation/Text.h"
#include "platform/net/tests/NetTestSupport.h"

namespace platform::net::testing {
namespace {

using standin::Reply;

// MD5 yields 16 bytes, so a mismatch prints 32 hex digits and not the whole payload. The two-digit
// format keeps leading zeros: byte 10 becomes "0a".
std::string md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) hex += platform::format("%02x", digest[i]);
  return hex;
}

// Binary mode keeps the bytes unchanged; a file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class DownloadTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // The largest product, 299999 * 7919 = 2375692081, fits in 32 unsigned bits. The pattern
    // repeats only every 251 bytes, so bytes joined at a wrong offset normally change the digest.
    for (std::uint32_t i = 0; i < 300000; ++i) payload += static_cast<char>((i * 7919u) % 251u);
    path = sandboxRoot() + "/package.zip";
  }

  DownloadResult download(const std::string& urlPath, std::vector<std::pair<std::int64_t, std::int64_t>>* progress = nullptr) {
    std::optional<DownloadResult> result;
    client->downloadTask(
        URLRequest(server->url(urlPath)), path,
        [&](std::int64_t soFar, std::int64_t expected) {
          if (progress) progress->emplace_back(soFar, expected);
        },
        [&](const DownloadResult& r) { result = r; });
    // A time-out is recorded as a failure but does not stop the test; the caller then gets a
    // default result.
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    return result.value_or(DownloadResult{});
  }

  std::string payload;
  std::string path;
};

TEST_F(DownloadTest, AnInterruptedDownloadResumesWithRange) {
  struct Case {
    const char* name;
    bool serverHonoursRange;
  };
  for (Case c : {Case{"server honours Range", true}, Case{"server ignores Range", false}}) {
    SCOPED_TRACE(c.name);
    // Both cases share the path and the server, so the file and the recorded requests of the
    // previous case are cleared.
    std::remove(path.c_str());
    server->clearRequests();
    Reply broken = Reply::bytes(payload);
    // The connection breaks after 150000 of 300000 bytes. The client may have stored fewer, hence
    // the upper bound below and not an exact length.
    broken.dropAfterBytes = payload.size() / 2;
    server->route("/package.zip", broken);
    DownloadResult first = download("/package.zip");
    EXPECT_EQ(first.errorCode(), errc::kNetworkConnectionLost);
    std::int64_t kept = first.length;
    EXPECT_GT(kept, 0);
    EXPECT_LE(kept, static_cast<std::int64_t>(payload.size() / 2));
    EXPECT_EQ(readAll(path), payload.substr(0, static_cast<std::size_t>(kept)));

    Reply whole = Reply::bytes(payload);
    whole.supportsRange = c.serverHonoursRange;
    server->route("/package.zip", whole);
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    DownloadResult second = download("/package.zip", &progress);
    ASSERT_TRUE(second.ok()) << second.error->description;
    // With 150000 bytes kept, the header is "bytes=150000-". A 206 reply appends the rest, while a
    // 200 reply carries everything and must replace the file; in both cases the length is that of
    // the whole file.
    EXPECT_EQ(server->lastRequest()->header("Range"), "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(second.statusCode(), c.serverHonoursRange ? 206 : 200);
    EXPECT_EQ(second.resumed, c.serverHonoursRange);
    EXPECT_EQ(second.length, static_cast<std::int64_t>(payload.size()));
    EXPECT_EQ(md5Hex(readAll(path)), md5Hex(payload));

    ASSERT_FALSE(progress.empty());
    // Holds for the restarted download too: the old byte count must not be reported before
    // counting begins again.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].first, progress[i - 1].first);
    EXPECT_EQ(progress.back().first, static_cast<std::int64_t>(payload.size()));
    EXPECT_EQ(progress.back().second, static_cast<std::int64_t>(payload.size()));
  }
}

TEST_F(DownloadTest, AFileThatDoesNotFitTheServersStartsOver) {
  // More bytes on disk than the server has: the range cannot be served.
  std::ofstream(path, std::ios::binary) << payload << "trailing garbage";
  server->route("/package.zip", Reply::bytes(payload));
  DownloadResult result = download("/package.zip");
  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result.resumed);
  EXPECT_EQ(md5Hex(readAll(path)), md5Hex(payload));
  // The first request asks for a range starting at 300016, past the end; the second asks for the
  // whole file without one.
  EXPECT_EQ(server->requestCount(), 2u);
  EXPECT_FALSE(server->lastRequest()->hasHeader("Range"));
}

TEST_F(DownloadTest, AnErrorReplyLeavesTheFileAsItWas) {
  std::ofstream(path, std::ios::binary) << "partial";
  server->route("/package.zip", Reply::text("gone", 404));
  DownloadResult result = download("/package.zip");
  // A 404 is still a completed exchange for this client, so the status has to be checked
  // separately; the error page is not written over the partial bytes.
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.statusCode(), 404);
  EXPECT_EQ(readAll(path), "partial");
}

TEST_F(DownloadTest, APathInAMissingFolderIsAClearError) {
  server->route("/package.zip", Reply::bytes(payload));
  path = sandboxRoot() + "/no/such/folder/package.zip";
  DownloadResult result = download("/package.zip");
  EXPECT_EQ(result.errorCode(), errc::kCannotCreateFile);
  EXPECT_FALSE(result.error->description.empty());
  // The file problem is found before anything is sent.
  EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(DownloadTest, ACancelledDownloadEndsWithCancelled) {
  Reply held = Reply::bytes(payload);
  held.gate = "hold";
  server->route("/package.zip", held);
  std::optional<DownloadResult> result;
  auto op = client->downloadTask(URLRequest(server->url("/package.zip")), path, nullptr,
                                 [&](const DownloadResult& r) { result = r; });
  // Waiting for the held reply ensures that cancel() meets a request already at the server, not
  // one still being set up.
  ASSERT_TRUE(waitUntil([&] { return server->waitingAt("hold") == 1; }));
  op->cancel();
  ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->errorCode(), errc::kCancelled);
  server->openGate("hold");
}

}  // namespace
}  // namespace platform::net::testing
