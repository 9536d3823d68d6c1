// A page's form (the web container's login form is one) is never carried by
// a redirect to another origin: a 307 or 308 there fails the load and the
// other server hears nothing; an https page never goes on over plain http.
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "platform/web/WebView.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/TestCertificates.h"
#include "testing/support/PlatformTest.h"

namespace platform::web {
namespace {

using standin::LocalServer;
using standin::RecordedRequest;
using standin::Reply;

// An empty ended means the load is still running, which is what post() waits on.
class Outcome : public WebViewDelegate {
 public:
  void webViewDidFinishLoad(WebView&) override { ended = 0; }
  void didFailLoadWithError(WebView&, const net::NetError& error) override { ended = error.code; }
  std::optional<int> ended;  // 0: finished, else the error
};

class FormRedirectTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    first = LocalServer::start();
    other = LocalServer::start();
    ASSERT_TRUE(first && other);
    // Both servers echo method and body, so the page text shows what a redirect delivered.
    for (auto* s : {first.get(), other.get()})
      s->handle("/landing", [](const RecordedRequest& r) {
        Reply reply = Reply::text("<p>" + r.method + ":" + r.body + "</p>");
        reply.contentType = "text/html; charset=utf-8";
        return reply;
      });
    view = WebView::initWithFrame(ui::Rect(0, 0, 320, 480));
    outcome = std::make_shared<Outcome>();
    view->setDelegate(outcome);
  }
  void TearDown() override {
    view.reset();
    first->stop();
    other->stop();
    PlatformTest::TearDown();
  }
  std::optional<int> post(const std::string& url) {
    net::URLRequest request(url);
    request.setBody(dataFromString("SSOTicket=t&password=hunter2"), "application/x-www-form-urlencoded");
    // Without this reset the previous load's outcome would end the wait at once.
    outcome->ended.reset();
    view->loadRequest(request);
    RunLoop::main().runUntil([&] { return outcome->ended.has_value(); }, 10.0);
    // Still empty if nothing ended within 10 seconds.
    return outcome->ended;
  }
  std::string pageText() { return view->stringByEvaluatingJavaScriptFromString("document.body.textContent"); }

  std::unique_ptr<LocalServer> first, other;
  std::shared_ptr<WebView> view;
  std::shared_ptr<Outcome> outcome;
};

// The two servers differ in origin, while "/landing" is relative and stays on the first. Both 307
// and 308 ask for the same method and body to be sent again, which is why these codes are used.
TEST_F(FormRedirectTest, AFormGoesOnlyWhereItWasSentOrToItsOwnOrigin) {
  first->route("/307-away", Reply::redirect(other->url("/landing"), 307));
  first->route("/308-away", Reply::redirect(other->url("/landing"), 308));
  first->route("/307-home", Reply::redirect("/landing", 307));
  for (const char* path : {"/307-away", "/308-away"}) {
    SCOPED_TRACE(path);
    // A timeout becomes 0 here and fails the check, so a hanging load cannot pass for a refused
    // one.
    EXPECT_NE(post(first->url(path)).value_or(0), 0);
  }
  // Counts requests of every kind, so even one sent without the form's body would show.
  EXPECT_EQ(other->requestCount(), 0u);
  // An empty optional does not equal 0, so this also requires that the load ended.
  EXPECT_EQ(post(first->url("/307-home")), 0);
  // The echo proves that the POST and its whole body survived the redirect within the origin.
  EXPECT_EQ(pageText(), "POST:SSOTicket=t&password=hunter2");
}

TEST_F(FormRedirectTest, AnHttpsFormIsNeverSentOnOverPlainHttp) {
  const auto& certificates = standin::TestCertificates::shared();
  auto secure = LocalServer::startHttps(certificates.trustedServer());
  ASSERT_TRUE(secure);
  // Must come before the load: the https server has to be accepted first, or the load could fail
  // on its certificate and not on the redirect.
  net::settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(sandboxRoot()));
  secure->route("/login", Reply::redirect(other->url("/landing"), 307));
  // The exact code is compared so that another failure, such as a refused connection, does not
  // count.
  EXPECT_EQ(post(secure->url("/login")), net::errc::kSecureConnectionRequired);
  EXPECT_EQ(other->requestCount(), 0u);
}

}  // namespace
}  // namespace platform::web
