// What redirects may not do: lead to a local file or to another scheme, take
// an https request down to plain http, or carry a request's body (a login
// form, a password) to another origin on a 307 or 308. Each rule through
// every way of loading: data tasks, downloads and connections.
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/URLConnection.h"
#include "platform/net/tests/NetTestSupport.h"
#include "standin/servers/TestCertificates.h"

namespace platform::net {
namespace {

using standin::LocalServer;
using standin::RecordedRequest;
using standin::Reply;
using standin::TestCertificates;

// Serves both as the whole content of the local file and as the text searched for in bodies that
// must not contain it.
constexpr const char* kSecret = "SECRET-local-file-9c1e";

class RedirectRulesTest : public testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    secretPath = sandboxRoot() + "/secret.txt";
    std::ofstream(secretPath, std::ios::binary) << kSecret;
    other = LocalServer::start();  // another port: another origin
    ASSERT_TRUE(other);
    // Echoing method and body shows what a redirect carried along: "GET:" for a request without a
    // body, "POST:password=hunter2" for a form that was sent again.
    other->handle("/landing", [](const RecordedRequest& r) { return Reply::text(r.method + ":" + r.body); });
    server->handle("/landing", [](const RecordedRequest& r) { return Reply::text(r.method + ":" + r.body); });
  }
  void TearDown() override {
    if (other) other->stop();
    NetTest::TearDown();
  }

  // How a request ends through each way of loading: the error code (0 for
  // none) and the body that arrived.
  struct Outcome {
    int error = 0;
    std::string body;
  };
  using Way = std::function<Outcome(RedirectRulesTest&, const URLRequest&)>;

  static Outcome byDataTask(RedirectRulesTest& t, const URLRequest& request) {
    HTTPResult r = t.load(request);
    return {r.errorCode(), r.text()};
  }
  static Outcome byDownload(RedirectRulesTest& t, const URLRequest& request) {
    // A new file name for every call, so a download neither continues an earlier one nor reads
    // back its body.
    const std::string path = t.sandboxRoot() + "/download-" + std::to_string(++t.downloads);
    std::optional<DownloadResult> result;
    t.client->downloadTask(request, path, nullptr, [&](const DownloadResult& r) { result = r; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    // If the download left no file, the stream yields nothing and the body is empty.
    std::ifstream in(path, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A download that did not complete in time counts as error 1, so it cannot pass for success.
    return {result ? result->errorCode() : 1, body};
  }
  // The fixture goes unused, but the parameter keeps the signature the same as that of the other
  // ways.
  static Outcome byConnection(RedirectRulesTest&, const URLRequest& request) {
    // Data may come in several pieces, so they are appended. Finishing and failing both set done,
    // which ends the wait; after a failure the body holds whatever arrived before it.
    struct Recorder : URLConnectionDelegate {
      void didReceiveData(URLConnection&, const Data& data) override { body += stringFromData(data); }
      void didFinishLoading(URLConnection&) override { done = true; }
      void didFailWithError(URLConnection&, const NetError& e) override {
        error = e.code;
        done = true;
      }
      std::string body;
      int error = 0;
      bool done = false;
    };
    auto recorder = std::make_shared<Recorder>();
    URLConnection::connectionWithRequest(request, recorder);
    EXPECT_TRUE(waitUntil([&] { return recorder->done; }));
    return {recorder->error, recorder->body};
  }
  // The names label the traces, and the last test also picks out "download" by its name, so the
  // two must change together.
  static std::vector<std::pair<const char*, Way>> ways() {
    return {{"data task", &byDataTask}, {"download", &byDownload}, {"connection", &byConnection}};
  }

  std::string secretPath;
  std::unique_ptr<LocalServer> other;
  int downloads = 0;
};

TEST_F(RedirectRulesTest, LocalFilesLoadOnlyForCallersThatAskForOne) {
  // The two requests share one URL and differ in the flag alone, so the flag must account for the
  // different outcomes.
  URLRequest plain("file://" + secretPath);
  URLRequest asked("file://" + secretPath);
  asked.allowsLocalFile = true;
  for (const auto& [name, way] : ways()) {
    SCOPED_TRACE(name);
    Outcome refused = way(*this, plain);
    EXPECT_EQ(refused.error, errc::kUnsupportedURL);
    // Checked apart from the code, since a load could report an error and still hand over the
    // content.
    EXPECT_EQ(refused.body.find(kSecret), std::string::npos);
    EXPECT_EQ(way(*this, asked).body, kSecret);
  }
}

TEST_F(RedirectRulesTest, RedirectsLeadOnlyToHttpAndHttps) {
  const std::string file = "file://" + secretPath;
  struct Case {
    const char* name;
    std::string location;
    int status;
  };
  const std::vector<Case> cases = {
      {"302 to a file", file, 302},       {"307 to a file", file, 307},          {"301 to a file", file, 301},
      {"308 to a file", file, 308},       {"303 to a file", file, 303},          {"302 to ftp", "ftp://127.0.0.1/x", 302},
      {"302 to data", "data:text/plain,x", 302},
  };
  for (const auto& c : cases) {
    // The route's number is the element's index, taken from its address: the first case gets /r/0,
    // the last /r/6. This works because c is a reference into the vector; with a copy the
    // subtraction would be meaningless.
    server->route(std::string("/r/") + std::to_string(&c - cases.data()), Reply::redirect(c.location, c.status));
  }
  for (const auto& [name, way] : ways()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.name);
      URLRequest request(server->url(std::string("/r/") + std::to_string(&c - cases.data())));
      request.allowsLocalFile = true;  // even a caller that reads files gets none by a redirect
      Outcome outcome = way(*this, request);
      EXPECT_EQ(outcome.error, errc::kUnsupportedURL);
      EXPECT_EQ(outcome.body.find(kSecret), std::string::npos);
    }
  }
}

TEST_F(RedirectRulesTest, HttpsNeverFallsToPlainHttp) {
  const auto& certificates = TestCertificates::shared();
  auto secure = LocalServer::startHttps(certificates.trustedServer());
  ASSERT_TRUE(secure);
  // Must come before the first https request. Without trust in the test authority the connection
  // would fail on its certificate, and the redirect rules would not be reached.
  settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(sandboxRoot()));
  secure->route("/down", Reply::redirect(other->url("/landing"), 302));
  secure->route("/down-307", Reply::redirect(other->url("/landing"), 307));
  secure->route("/stay", Reply::redirect("/landing", 302));
  secure->handle("/landing", [](const RecordedRequest& r) { return Reply::text(r.method + ":" + r.body); });
  server->route("/up", Reply::redirect(secure->url("/landing"), 302));

  for (const auto& [name, way] : ways()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(way(*this, URLRequest(secure->url("/down"))).error, errc::kSecureConnectionRequired);
    URLRequest login(secure->url("/down-307"));
    login.setFormBody(Json{{"password", "hunter2"}});
    login.resendsBodyAcrossOrigins = true;  // allowing the body does not allow plain http
    EXPECT_EQ(way(*this, login).error, errc::kSecureConnectionRequired);
    // The relative Location resolves against the https URL, so this redirect keeps both scheme and
    // origin.
    EXPECT_EQ(way(*this, URLRequest(secure->url("/stay"))).body, "GET:");
    // Going up from http to https is allowed, even though it changes the origin.
    EXPECT_EQ(way(*this, URLRequest(server->url("/up"))).body, "GET:");
  }
  // An error code alone would not show that nothing was sent. Nothing in this test may reach the
  // plain server, so its total must still be zero after all three ways.
  EXPECT_EQ(other->requestCount(), 0u);
}

// Both parts of the rule are covered: a form is refused when the origin changes without
// permission, and passes when either the caller allows it or the origin stays the same.
TEST_F(RedirectRulesTest, A307Or308SendsTheBodyToAnotherOriginOnlyWhenAllowed) {
  server->route("/307-away", Reply::redirect(other->url("/landing"), 307));
  server->route("/308-away", Reply::redirect(other->url("/landing"), 308));
  server->route("/307-home", Reply::redirect("/landing", 307));
  server->route("/302-away", Reply::redirect(other->url("/landing"), 302));
  struct Case {
    const char* path;
    bool allowed;
    int error;
    const char* body;  // what the landing page answers
  };
  // The 302 row needs no permission because the POST becomes a GET there and the form is dropped.
  // A 307 or 308 keeps method and body, which is why the flag decides in the first four rows.
  const Case cases[] = {
      {"/307-away", false, errc::kBadServerResponse, ""}, {"/308-away", false, errc::kBadServerResponse, ""},
      {"/307-away", true, 0, "POST:password=hunter2"},    {"/308-away", true, 0, "POST:password=hunter2"},
      {"/307-home", false, 0, "POST:password=hunter2"},   {"/302-away", false, 0, "GET:"},
  };
  // Downloads are not asked here: the rule is the same load's, and a form
  // posted to a download is no case of this system.
  for (const auto& [name, way] : ways()) {
    if (std::string(name) == "download") continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + c.path + (c.allowed ? " allowed" : ""));
      // The count keeps growing through the allowed cases, so a refusal is measured against its
      // value just before the request.
      const std::size_t before = other->requestCount();
      URLRequest login(server->url(c.path));
      login.setFormBody(Json{{"password", "hunter2"}});
      login.resendsBodyAcrossOrigins = c.allowed;
      Outcome outcome = way(*this, login);
      EXPECT_EQ(outcome.error, c.error);
      EXPECT_EQ(outcome.body, c.body);
      if (c.error) {
        EXPECT_EQ(other->requestCount(), before) << "the other origin heard of the form";
      }
    }
  }
  // A 307 of a request without a body goes anywhere.
  EXPECT_EQ(get("/307-away").text(), "GET:");
}

}  // namespace
}  // namespace platform::net
