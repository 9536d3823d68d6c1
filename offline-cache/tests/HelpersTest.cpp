// The digest texts, the downloader and the version order.
#include <gtest/gtest.h>

#include "offline-cache/download/JQCacheDownload.h"
#include "offline-cache/download/JQMD5.h"
#include "offline-cache/manager/JQCacheVersion.h"
#include "offline-cache/tests/OfflineCacheTestSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "standin/servers/TestCertificates.h"

using namespace offline_test;
using platform::Data;
using platform::dataFromString;
using standin::LocalServer;
using standin::Reply;
using standin::TestCertificates;

namespace {

// Pins two forms of digest for the same input. The short one holds bytes 0, 4, 8 and 12 of the
// full one in upper case: 90, 3c, d6 and 28 for "abc". Empty data has no short digest, although
// empty text has a full one.
TEST(JQMD5Test, DigestTextsOfDataFilesAndText) {
  EXPECT_EQ(JQMD5::md5ForData(dataFromString("abc")), "903CD628");
  EXPECT_EQ(JQMD5::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(JQMD5::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(JQMD5::md5ForData(Data()), std::nullopt);
  // The test server computes its digests separately, so this check ties them to the cache's own
  // form; if the two drifted apart, expectations built on the server's digests would mislead.
  EXPECT_EQ(JQMD5::md5ForData(dataFromString("abc")), OfflineCacheServer::digest("abc"));
}

class JQMD5FileTest : public platform::testing::PlatformTest {};

TEST_F(JQMD5FileTest, AFileHasTheDigestOfItsContentsAndAnEmptyOrMissingOneNone) {
  const std::string file = sandboxRoot() + "/abc.txt";
  writeText(file, "abc");
  writeText(sandboxRoot() + "/empty.txt", "");
  EXPECT_EQ(JQMD5::md5ForFileContent(file), "903CD628");
  EXPECT_EQ(JQMD5::md5ForFileContent(sandboxRoot() + "/empty.txt"), std::nullopt);
  EXPECT_EQ(JQMD5::md5ForFileContent(sandboxRoot() + "/missing.txt"), std::nullopt);
  EXPECT_EQ(JQMD5::md5ForFileContent(""), std::nullopt);
  EXPECT_EQ(JQMD5::md5ForFileContent(sandboxRoot()), std::nullopt);  // a folder
}

TEST(JQCacheVersionTest, ComponentsCompareAsNumbersWhereBothAreNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // The cases reach each branch of the comparison: "1.b" beats "1.10" because "b" and "10" compare
  // as text, the empty version is older than "1" because an empty component is not a number, and
  // the twenty-digit pair would overflow a 64-bit integer.
  const Case cases[] = {
      {"1.10", "1.9", 1},   {"1.9", "1.10", -1}, {"1.0", "1", 0},     {"1", "1.0.0", 0},  {"2", "1.99", 1},
      {"1.0.1", "1.0", 1},  {"10", "9", 1},      {"01.2", "1.2", 0},  {"1.a", "1.b", -1}, {"1.b", "1.10", 1},
      {"", "1", -1},        {"", "", 0},         {"99999999999999999999", "99999999999999999998", 1},
  };
  for (const auto& c : cases) {
    // Just the sign is promised by the comparison, so the result is reduced to -1, 0 or 1 before
    // it is checked.
    const int order = JQCacheVersion::compare(c.a, c.b);
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
  }
}

class JQCacheDownloadTest : public platform::testing::PlatformTest {
 protected:
  struct Outcome {
    int calls = 0;
    bool isFail = false;
    std::string body;
    bool onMain = false;
  };
  // Downloads and waits for the block (and for anything more it might do).
  Outcome download(const std::string& url) {
    // The block shares ownership of the outcome, so a call that comes after the wait has timed out
    // still writes to live memory.
    auto outcome = std::make_shared<Outcome>();
    JQCacheDownload::downloadWithURL(url, [outcome](bool isFail, const Data& data) {
      ++outcome->calls;
      outcome->isFail = isFail;
      outcome->body = platform::stringFromData(data);
      outcome->onMain = platform::RunLoop::isMainThread();
    });
    platform::RunLoop::main().runUntil([&] { return outcome->calls > 0; }, 15);
    // Draining the loop after the first call lets a wrongly repeated call raise the count before
    // it is copied; a timeout leaves the count at 0. Either way the tests' check for exactly one
    // call fails.
    platform::RunLoop::main().runUntilIdle();
    return *outcome;
  }
};

// An HTTP error status is not a download failure: the 404 page arrives with isFail false and its
// body intact, so a caller has to judge the content itself.
TEST_F(JQCacheDownloadTest, TheBodyArrivesOnceOnTheMainThreadWhateverTheStatus) {
  auto server = LocalServer::start();
  ASSERT_TRUE(server);
  server->route("/v.json", Reply::json(R"({"mfMD5":"1234ABCD"})"));
  server->route("/missing.json", Reply::text("<html><body>Not Found</body></html>", 404));
  struct Case {
    const char* path;
    std::string body;
  };
  for (const Case& c : {Case{"/v.json", R"({"mfMD5":"1234ABCD"})"}, Case{"/missing.json", "<html><body>Not Found</body></html>"}}) {
    const Outcome outcome = download(server->url(c.path));
    EXPECT_EQ(outcome.calls, 1) << c.path;
    EXPECT_FALSE(outcome.isFail) << c.path;
    EXPECT_EQ(outcome.body, c.body) << c.path;
    EXPECT_TRUE(outcome.onMain) << c.path;
  }
  // One request per download.
  EXPECT_EQ(server->requestsTo("/v.json").size(), 1u);
}

TEST_F(JQCacheDownloadTest, TransportFailuresAndRefusedCertificatesFailWithNoData) {
  auto server = LocalServer::start();
  ASSERT_TRUE(server);
  Reply dropped = Reply::bytes(std::string(4096, 'x'));
  // The connection breaks after 100 of the 4096 bytes, so the case shows that a partly received
  // body is reported as a failure and not handed over.
  dropped.dropAfterBytes = 100;
  server->route("/dropped.json", dropped);
  const auto& certificates = TestCertificates::shared();
  // The test authority has to be set before the downloads run, or the trusted server's case would
  // fail along with the untrusted one.
  platform::net::settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(sandboxRoot()));
  auto trusted = LocalServer::startHttps(certificates.trustedServer());
  auto untrusted = LocalServer::startHttps(certificates.untrustedServer());
  ASSERT_TRUE(trusted && untrusted);
  trusted->route("/v.json", Reply::json("{}"));
  untrusted->route("/v.json", Reply::json("{}"));

  struct Case {
    std::string url;
    bool isFail;
  };
  // The last case is the control: it differs from the one before it in the server's certificate,
  // so its success shows that HTTPS itself works here and that the certificate causes the other's
  // failure.
  const Case cases[] = {
      {server->url("/dropped.json"), true},
      {"http://127.0.0.1:1/v.json", true},  // nobody listens
      {"not a url", true},
      {untrusted->url("/v.json"), true},
      {trusted->url("/v.json"), false},
  };
  for (const auto& c : cases) {
    const Outcome outcome = download(c.url);
    EXPECT_EQ(outcome.calls, 1) << c.url;
    EXPECT_EQ(outcome.isFail, c.isFail) << c.url;
    if (c.isFail) {
      EXPECT_EQ(outcome.body, "") << c.url;
    }
  }
  // The refusal has to come during the handshake, before a request is sent; a count above 0 would
  // mean the URL had already reached the untrusted server.
  EXPECT_EQ(untrusted->requestCount(), 0u);
}

}  // namespace
