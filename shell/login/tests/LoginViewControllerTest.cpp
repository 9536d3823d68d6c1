/*
 * Drives the real login screen against a local HTTPS account server and checks what the user sees,
 * what the SDK holds and what went over the wire. SetUp starts the server, points the settings at
 * it and puts the screen in a window; signIn then types, taps and runs the main loop until the
 * answer is in. The completion records its calls in outcomes and agents, and an empty outcomes is
 * how a test knows that nothing was reported.
 */
#include "shell/login/LoginViewController.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "standin/servers/AgentLoginServer.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/TestCertificates.h"
#include "testing/support/PlatformTest.h"

namespace {

using standin::AgentLoginServer;

class LoginViewControllerTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::RunLoop::main().setManualClock(true);
    const auto& certificates = standin::TestCertificates::shared();
    // The screen posts to https addresses only, so the client has to trust the authority behind
    // the local server's certificate before the first request.
    platform::net::settings::setTrustedCertificatesFile(certificates.writeAuthorityFile(sandboxRoot()));
    server = standin::LocalServer::startHttps(certificates.trustedServer());
    ASSERT_TRUE(server);
    accounts = std::make_unique<AgentLoginServer>(*server);
    LoginViewController::setSettings({accounts->loginUrl()});
    // Both vectors grow together, so outcomes[i] and agents[i] belong to the same call.
    screen = LoginViewController::create([this](LoginViewController::Outcome outcome, const LoginViewController::Agent& agent) {
      outcomes.push_back(outcome);
      agents.push_back(agent);
    });
    window = platform::ui::Window::create();
    // The screen is the window's root and not presented by another, so finish has nothing to
    // dismiss and the screen stays usable after a login.
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at its assertion, and then there is no server to stop.
    if (server) server->stop();
    platform::net::settings::setTrustedCertificatesFile("");
    PlatformTest::TearDown();
  }

  // Types the fields, taps "登录" and waits for the answer.
  void signIn(const std::string& user, const std::string& password) {
    screen->userField()->setText(user);
    screen->passwordField()->setText(password);
    screen->loginButton()->sendActionsForControlEvents(platform::ui::control_event::kTouchUpInside);
    // The tap sets the running operation before it returns, so this cannot end too early. When the
    // screen refuses the input without sending, signingIn() is already false and the wait ends at
    // once.
    platform::RunLoop::main().runUntil([&] { return !screen->signingIn(); }, 10);
  }

  std::unique_ptr<standin::LocalServer> server;
  std::unique_ptr<AgentLoginServer> accounts;
  std::shared_ptr<LoginViewController> screen;
  std::shared_ptr<platform::ui::Window> window;
  std::vector<LoginViewController::Outcome> outcomes;
  std::vector<LoginViewController::Agent> agents;
};

TEST_F(LoginViewControllerTest, AGoodPasswordFillsTheSdkLoginAndHandsTheAgentOver) {
  signIn("A1001", "agent-pass");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0], LoginViewController::Outcome::LoggedIn);
  EXPECT_EQ(agents[0].userId, "A1001");
  EXPECT_EQ(agents[0].userName, "王明");
  EXPECT_EQ(agents[0].privileges.value("ranking", ""), "0");
  // Read back through the SDK's own login info and not from the screen, which shows that the
  // values reached the SDK.
  auto login = VelmoraLib::share()->getPersisitLoginInfo();
  EXPECT_EQ(login.value("ssoTicket", ""), accounts->lastTicket());
  EXPECT_EQ(login.value("vorbId", ""), "V20000002");
  EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("userId").value_or(""), "A1001");
  EXPECT_EQ(screen->passwordField()->text(), "");
  auto sent = accounts->logins();
  ASSERT_EQ(sent.size(), 1u);
  // The number must travel in the form body, and the empty query shows that nothing was put in the
  // address, where it could end up in logs.
  EXPECT_EQ(sent[0].formValue("userId"), "A1001");
  EXPECT_EQ(sent[0].query, "");
}

// What is refused shows its reason, reports nothing and keeps the SDK logged out.
TEST_F(LoginViewControllerTest, RefusedLoginsShowTheirReasonAndReportNothing) {
  // The requests field counts what reaches the HTTPS server: 0 means the screen refused before
  // sending anything.
  struct Case {
    const char* name;
    std::string user, password, address;
    std::string message;
    std::size_t requests;
  };
  const std::string good = accounts->loginUrl();
  // A reply nested 400 KB deep, and a 307 that would carry the password to
  // another host over plain http.
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "[";
  for (int i = 0; i < 200000; ++i) deep += "]";
  server->route("/agent/deep.do", standin::Reply::json(deep));
  // A second server without TLS, used as the redirect's target; its own count tells whether the
  // client followed.
  auto plain = standin::LocalServer::start();
  ASSERT_TRUE(plain);
  server->route("/agent/away.do", standin::Reply::redirect(plain->url("/agent/login.do"), 307));
  // Only the wrong password and the unknown agent get the server's text. The empty password gets
  // the screen's own prompt, and the rest share the general failure text.
  const Case cases[] = {
      {"reply nested 400 KB deep", "A1001", "agent-pass", server->url("/agent/deep.do"), "登录失败，请稍后重试", 1},
      {"307 to plain http elsewhere", "A1001", "agent-pass", server->url("/agent/away.do"), "登录失败，请稍后重试", 1},
      {"wrong password", "A1001", "nope", good, "用户名或密码错误", 1},
      {"unknown agent", "B9", "agent-pass", good, "用户名或密码错误", 1},
      {"empty password", "A1001", "", good, "请输入工号和密码", 0},
      {"plain http address", "A1001", "agent-pass", "http://127.0.0.1:" + std::to_string(server->port()) + "/agent/login.do",
       "登录失败，请稍后重试", 0},
      {"server error", "A1001", "agent-pass", server->url("/agent/missing.do"), "登录失败，请稍后重试", 1},
  };
  // One screen goes through all the cases, so each pass also shows that the failure before it left
  // the screen able to sign in again. Requests are cleared per pass, while outcomes is not and
  // must stay empty throughout.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->clearRequests();
    LoginViewController::setSettings({c.address});
    signIn(c.user, c.password);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(screen->messageLabel()->text(), c.message);
    EXPECT_EQ(server->requests().size(), c.requests);
    EXPECT_EQ(VelmoraLib::share()->getPersisitLoginInfo().value("ssoTicket", ""), "");
  }
  // Status 307 keeps the method and the body, so following it would have repeated the password to
  // this server in the clear.
  EXPECT_EQ(plain->requestCount(), 0u);
  plain->stop();
}

TEST_F(LoginViewControllerTest, SkippingReportsNotLoggedIn) {
  // Loads the view first, then calls the action directly, as the skip button has no accessor.
  screen->view();
  screen->skipAction();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0], LoginViewController::Outcome::Skipped);
  EXPECT_TRUE(server->requests().empty());
}

}  // namespace
