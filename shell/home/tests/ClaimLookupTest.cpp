#include "shell/home/tests/SubHomeTest.h"

#include "platform/foundation/Url.h"
#include "platform/net/HTTPClient.h"
#include "shell/home/ClaimLookup.h"
#include "shell/home/SubHomeSettings.h"
#include "shell/home/screens/PocketClaimViewController.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/PocketServer.h"
#include "standin/servers/TestCertificates.h"

namespace shelltest {
namespace {

using platform::Json;
using standin::PocketServer;

class ClaimLookupTest : public SubHomeTest {
 protected:
  void SetUp() override {
    SubHomeTest::SetUp();
    const auto& certificates = standin::TestCertificates::shared();
    platform::net::settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(sandboxRoot()));
    server = standin::LocalServer::startHttps(certificates.trustedServer());
    ASSERT_TRUE(server);
    pocket = std::make_unique<PocketServer>(*server);
    SubHomeSettings settings;
    settings.pocketBaseAddress = server->baseUrl();
    SubHomeSettings::setCurrent(settings);
  }
  void TearDown() override {
    if (server) server->stop();
    SubHomeTest::TearDown();
  }

  // The claim-lookup row tapped; true once the claim screen is presented.
  bool tapLookupRow() {
    Json holder = item("service", "保全服务");
    holder[subhome::kSubListKey] = Json::array({item(subhome::kClaimLookupCode, "理赔进度")});
    writeMenu(Json{{SubHomeViewController::groupKey(400), Json::array({holder})}});
    auto page = open(400);
    page->handleClick(*icons(*page).at(0));
    page->didSelectRowAtIndexPath(*page->subView()->tabView(), platform::ui::IndexPath{0, 0});
    return platform::RunLoop::main().runUntil(
        [&] { return home->navigation->presentedViewController() == PocketClaimViewController::shareInstance(); }, 10);
  }
  // The value the claim page was asked with, once its request reached the server.
  std::string claimPageToken() {
    platform::RunLoop::main().runUntil([&] { return !pocket->claimPages().empty(); }, 10);
    auto pages = pocket->claimPages();
    return pages.empty() ? "<no request>" : pages.back().queryValue("token");
  }

  std::unique_ptr<standin::LocalServer> server;
  std::unique_ptr<PocketServer> pocket;
};

// The looked-up value stays inside its query component, whatever it holds.
TEST_F(ClaimLookupTest, TheValueStaysInsideItsComponent) {
  const std::string values[] = {"CLM-2026-0001", "a/b/../c", "x?token=evil&source=web", "me@evil.example.com",
                                "#frag", "案件 0001"};
  for (const auto& value : values) {
    SCOPED_TRACE(value);
    pocket->setValue(value);
    server->clearRequests();
    auto address = ClaimLookup::claimPageAddress(value);
    ASSERT_TRUE(address);
    auto url = platform::Url::parse(*address);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host(), "127.0.0.1");
    EXPECT_EQ(url->path(), "/pocket/claim/progress.html");
    EXPECT_EQ(url->queryValue("token").value_or(""), value);
    EXPECT_EQ(url->queryValue("source").value_or(""), "app");
    EXPECT_FALSE(url->fragment());

    ASSERT_TRUE(tapLookupRow());
    EXPECT_EQ(pocket->lookups().size(), 1u);
    EXPECT_EQ(PocketClaimViewController::shareInstance()->pageAddress(), *address);
    EXPECT_EQ(claimPageToken(), value);
    platform::RunLoop::main().advance(1);  // the presentation ends
    home->navigation->dismissViewControllerAnimated(false);
    platform::RunLoop::main().advance(1);
  }
}

TEST_F(ClaimLookupTest, ALookupThatFailsGivesTheEmptyValue) {
  struct Case {
    const char* name;
    PocketServer::Answer answer;
  } cases[] = {
      {"error status", PocketServer::Answer::ErrorStatus},
      {"not JSON", PocketServer::Answer::NoJson},
      {"not an object", PocketServer::Answer::NotAnObject},
      {"value not a text", PocketServer::Answer::NumberValue},
      {"redirected to another host", PocketServer::Answer::RedirectElsewhere},
  };
  // The same server under another name: not the configured host.
  pocket->setRedirectTarget("https://localhost:" + std::to_string(server->port()) + PocketServer::kLookupPath);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pocket->setAnswer(c.answer);
    server->clearRequests();
    std::optional<std::string> value;
    ClaimLookup::lookUp([&](const std::string& v) { value = v; });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return value.has_value(); }, 10));
    EXPECT_EQ(*value, "");
    // Only the configured host was asked.
    EXPECT_EQ(server->requests().size(), 1u);
  }
}

TEST_F(ClaimLookupTest, NothingGoesOutOrOpensWithoutHttpsToThePocketHost) {
  SubHomeSettings settings = SubHomeSettings::current();
  settings.pocketBaseAddress = "http://127.0.0.1:" + std::to_string(server->port());
  SubHomeSettings::setCurrent(settings);
  EXPECT_FALSE(ClaimLookup::claimPageAddress("CLM"));
  EXPECT_FALSE(tapLookupRow());
  EXPECT_TRUE(server->requests().empty());
  EXPECT_FALSE(home->navigation->presentedViewController());

  EXPECT_TRUE(ClaimLookup::isOnPocketHost(server->url("/x")) == false);
  settings.pocketBaseAddress = server->baseUrl();
  SubHomeSettings::setCurrent(settings);
  EXPECT_TRUE(ClaimLookup::isOnPocketHost(server->url("/x")));
  EXPECT_FALSE(ClaimLookup::isOnPocketHost("https://127.0.0.1:1/x"));
  EXPECT_FALSE(ClaimLookup::isOnPocketHost("https://localhost:" + std::to_string(server->port()) + "/x"));
}

}  // namespace
}  // namespace shelltest
