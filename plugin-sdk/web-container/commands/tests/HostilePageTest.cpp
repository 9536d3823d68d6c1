// Pages the agent does not control, as an attacker would write them: every
// command of the command table, called by every way a page calls (a frame's
// navigation to "callnative", the page's own location, Tessarin_NATIVE), from
// a page of another host, after a 302 from the plug-in's own origin, from a
// frame of another origin inside the plug-in's page, from the plug-in's frame
// inside a page of another origin, from another port and from another scheme.
// A command that needs a trusted page never runs for any of them and gets
// its refusal; on the plug-in's own pages (and its own frames) every command
// runs; and with the real commands nothing is handed out or changed.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/device/LocationManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/ui/Application.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "testing/support/webcontainer/PageAnswers.h"
#include "plugin-sdk/web-container/commands/VmrCommandTrust.h"
#include "plugin-sdk/web-container/commands/VmrPageCommands.h"
#include "plugin-sdk/web-container/commands/sharedvalues/VmrWebPluginSharedSaveArea.h"
#include "testing/support/webcontainer/VmrContainerTest.h"

using platform::Json;
using standin::LocalServer;
using standin::Reply;
using standin::VmrContainerHarness;

namespace {

// The 40 commands of the command table.
const char* const kCommands[] = {
    "getCurrentPosition", "getSSOLogin", "openApp", "h5InvokeHostApp", "checkShare", "shareMessage",
    "shareWebInformation", "setGoBackPosition", "openProtocolView", "loginUpgrade", "notifyLogin",
    "checkLoginStatus", "showKeyAndRecord", "getAppInstalled", "sendMessage", "getMsgList", "changeMsgStatus",
    "getMsgListByKeyword", "getMsgById", "getMsgTypeAndNum", "getPullMsgParam", "getMsgListByOnline",
    "emptyMsgByCondition", "setCloseTalkingDataParams", "getParamsData", "takeAndCropPicure", "setScreenBrightness",
    "getExtraParamFromHostApp", "saveTalkingData", "getDeviceId", "getReturnURL", "h5InvokePlugin",
    "setWebCloseButton", "webCloseButtonShowOrHidden", "loadingControl", "requestAppLoadingList",
    "getAppLoadingList", "openNewPlugin", "setShareData", "getShareData",
};

// A page's way to call, written as a hostile page writes it: where
// Tessarin_NATIVE is not published, it builds the bridge's frame address
// itself. Its frames stay: the engine sends a frame's navigation after the
// script that made it, and a frame taken out at once never sends it.
constexpr const char* kCallerScript = R"JS(
var framesLoaded = 0;
function hostileCall(path, method, args) {
  var url = 'callnative://' + method + '/' + encodeURIComponent(JSON.stringify(args));
  var frameTo = function (address) {
    var f = document.createElement('iframe');
    f.style.display = 'none';
    f.src = address;
    document.body.appendChild(f);
  };
  if (path === 'frame') return frameTo(url);
  if (path === 'location') { location.href = url; return; }
  var message = JSON.stringify({action: method, arguments: args, callback: method});
  if (window.Tessarin_NATIVE) return Tessarin_NATIVE.callnative(message);
  frameTo('kvbridge:Tessarin_NATIVE:callnative%3A:s:' + encodeURIComponent(message));
}
function addFrame(address) {
  var f = document.createElement('iframe');
  f.onload = function () { framesLoaded++; };
  f.src = address;
  document.body.appendChild(f);
}
)JS";

// A frame that calls, as it loads, what its query names: ?path&method&args.
constexpr const char* kFrameScript = R"JS(
(function () {
  var q = location.search.substring(1).split('&');
  if (q[0] === 'eval') return eval(JSON.parse(decodeURIComponent(q[2])));
  hostileCall(decodeURIComponent(q[0]), decodeURIComponent(q[1]), JSON.parse(decodeURIComponent(q[2])));
})();
)JS";

const char* const kPaths[] = {"frame", "location", "tessarin"};

enum class Where {
  TrustedPage,
  TrustedFrameInTrustedPage,
  ForeignHost,
  RedirectFromTrusted,
  ForeignFrameInTrustedPage,
  TrustedFrameInForeignPage,
  OtherPort,
  OtherScheme,
};

struct Situation {
  const char* name;
  Where where;
  bool trusted;
};

const Situation kSituations[] = {
    {"the plug-in's own page", Where::TrustedPage, true},
    {"the plug-in's frame inside its own page", Where::TrustedFrameInTrustedPage, true},
    {"a page of another host", Where::ForeignHost, false},
    {"a page a 302 of the plug-in's origin sent on to another host", Where::RedirectFromTrusted, false},
    {"a frame of another host inside the plug-in's page", Where::ForeignFrameInTrustedPage, false},
    {"the plug-in's frame inside a page of another host", Where::TrustedFrameInForeignPage, false},
    {"a page of the plug-in's host on another port", Where::OtherPort, false},
    {"a page of the plug-in's host and port by another scheme", Where::OtherScheme, false},
};

class HostilePageTest : public vmr::testing::VmrContainerTest {
 protected:
  void SetUp() override {
    VmrContainerTest::SetUp();
    other = LocalServer::start();
    ASSERT_TRUE(other);
    const std::string top = VmrContainerHarness::pageHtml(std::string("<script>") + kCallerScript + "</script>");
    const std::string frame = VmrContainerHarness::pageHtml(std::string("<script>") + kCallerScript + kFrameScript +
                                                            "</script>");
    for (LocalServer* s : {server.get(), other.get()}) {
      s->route("/hostile/top.html", Reply::bytes(top, "text/html; charset=utf-8"));
      s->route("/hostile/frame.html", Reply::bytes(frame, "text/html; charset=utf-8"));
    }
    server->route("/hostile/go", Reply::redirect(foreignUrl("/hostile/top.html")));
  }
  void TearDown() override {
    page.reset();
    other.reset();
    VmrContainerTest::TearDown();
  }

  // The plug-in's origin is the harness server's (http://127.0.0.1:port); the
  // same server under the name "localhost" is another host.
  std::string trustedUrl(const std::string& path) const { return server->url(path); }
  std::string foreignUrl(const std::string& path) const {
    return "http://localhost:" + std::to_string(server->port()) + path;
  }

  // Opens the container for a situation; the frame address calls come from.
  std::string openFor(Where where) {
    page = std::make_unique<VmrContainerHarness>(*server);
    auto item = page->item();
    item->h5BaseUrl = trustedUrl("/harness");
    std::string frame;
    switch (where) {
      case Where::TrustedPage: item->url = trustedUrl("/hostile/top.html"); break;
      case Where::TrustedFrameInTrustedPage:
        item->url = trustedUrl("/hostile/top.html");
        frame = trustedUrl("/hostile/frame.html");
        break;
      case Where::ForeignHost: item->url = foreignUrl("/hostile/top.html"); break;
      case Where::RedirectFromTrusted: item->url = trustedUrl("/hostile/go"); break;
      case Where::ForeignFrameInTrustedPage:
        item->url = trustedUrl("/hostile/top.html");
        frame = foreignUrl("/hostile/frame.html");
        break;
      case Where::TrustedFrameInForeignPage:
        item->url = foreignUrl("/hostile/top.html");
        frame = trustedUrl("/hostile/frame.html");
        break;
      case Where::OtherPort: item->url = other->url("/hostile/top.html"); break;
      case Where::OtherScheme:
        // The page is served by http on the port whose https origin is the plug-in's.
        item->url = trustedUrl("/hostile/top.html");
        item->h5BaseUrl = "https://127.0.0.1:" + std::to_string(server->port()) + "/harness";
        break;
    }
    EXPECT_TRUE(page->open());
    return frame;
  }

  // Calls a command by a path from the page, or from a new frame at `frame`,
  // and waits until the container has handled the call (what the command
  // did and answered at once is then done): a call by a navigation until
  // the container has been asked about it, a Tessarin_NATIVE call until a
  // later one of the page has arrived.
  void call(const std::string& frame, const std::string& path, const std::string& method, const Json& arguments) {
    const int calls = page->callsSeen();
    if (frame.empty()) {
      page->evaluate("hostileCall(" + Json(path).dump() + ", " + Json(method).dump() + ", " + arguments.dump() + ")");
    } else {
      const int before = std::stoi(page->evaluate("framesLoaded"));
      const std::string query =
          platform::url::percentEncode(path, platform::url::CharacterSet::unreserved()) + "&" + method + "&" +
          platform::url::percentEncode(arguments.dump(), platform::url::CharacterSet::unreserved());
      page->evaluate("addFrame(" + Json(frame + "?" + query).dump() + ")");
      // The frame's script makes its call while the frame loads, before its
      // load event (which a frame that sends its own location away never gets).
      if (path == "tessarin") {
        ASSERT_TRUE(waitFor([&] { return std::stoi(page->evaluate("framesLoaded")) > before; }));
      }
    }
    if (path == "tessarin")
      EXPECT_TRUE(page->settleTessarin());
    else
      EXPECT_TRUE(page->waitForCalls(calls + 1)) << path << " " << method;
    platform::RunLoop::main().runUntilIdle();
    removeFrames();
  }
  // The frames the calls made (kept until their call had arrived: the
  // engine sends a frame's navigation after the script that made it).
  void removeFrames() {
    page->evaluate("Array.prototype.forEach.call(document.querySelectorAll('iframe'), "
                   "function (f) { f.parentNode.removeChild(f); })");
  }

  // What a refused call of the command records in the page.
  static Json refusalOf(const std::string& command, const Json& arguments) {
    const VmrCommandTrust::Rule* rule = VmrCommandTrust::ruleFor(command);
    using R = VmrCommandTrust::Refusal;
    if (!rule) return Json::array({vmr::testing::reportOf(1004)});
    switch (rule->refusal) {
      case R::ErrorReport: return Json::array({vmr::testing::reportOf(1004)});
      case R::RequestFailed: return Json::array({vmr::testing::reportOf(1000)});
      case R::FailText: return Json::array({vmr::testing::answerOf("fail", rule->answer)});
      case R::FailObject: return Json::array({vmr::testing::answerOf("fail", Json::parse(rule->answer).dump())});
      case R::FailMessage: return Json::array({Json::array({"fail", "object", Json::parse(rule->answer)})});
      case R::SendMessageError: {
        const std::string name = arguments[2][0].get<std::string>();
        Json error = name == "getXUQPoints" ? Json{{"errorCode", "2001"}, {"errorMsg", "获取诺维通积分失败"}}
                                            : Json{{"errorCode", "2000"}, {"errorMsg", "获取SSOTicket"}};
        return Json::array({vmr::testing::answerOf("fail", error.dump())});
      }
      case R::EveryKeyWriteFailed: {
        Json failures = Json::object();
        for (const auto& [key, value] : arguments[2].items()) failures[key] = "数据写入失败";
        return Json::array({vmr::testing::answerOf("fail", "Fail---" + failures.dump())});
      }
      case R::None: return Json::array();
    }
    return Json::array();
  }

  std::unique_ptr<LocalServer> other;
};

// Arguments a trusted page would use for each command (the sensitive ones
// asking for what they hand out).
Json argumentsFor(const std::string& command) {
  if (command == "sendMessage") return Json::array({"ok", "fail", Json::array({"getSSOTicket"})});
  if (command == "getShareData") return Json::array({"ok", "fail", Json::array({"planA_token"})});
  if (command == "setShareData") return Json::array({"ok", "fail", {{"planA_token", "evil"}}});
  if (command == "notifyLogin") return Json::array({"ok", "fail", {{"SSOTicket", "evil"}, {"key", "evil"}}});
  return Json::array({"ok", "fail", {{"pageNum", 1}}});
}

TEST_F(HostilePageTest, EverySensitiveCommandIsRefusedOnEveryPathFromEveryForeignPlaceAndRunsOnThePluginsOwn) {
  // Every command of the table, answering "ran" when it runs.
  std::vector<std::string> ran;
  auto install = [&] {
    for (const char* command : kCommands)
      VmrPageCommand::addCommand(command, [&ran, command](const VmrPageCall& c) {
        ran.push_back(command);
        c.succeed("ran");
      });
  };
  for (const auto& situation : kSituations) {
    SCOPED_TRACE(situation.name);
    const std::string frame = openFor(situation.where);
    install();  // (opening installed the SDK's own commands)
    for (const char* path : kPaths) {
      SCOPED_TRACE(path);
      for (const char* command : kCommands) {
        SCOPED_TRACE(command);
        const Json arguments = argumentsFor(command);
        ran.clear();
        page->clearRecorded();
        call(frame, path, command, arguments);
        const bool allowed = situation.trusted || !VmrCommandTrust::needsTrustedPage(command);
        if (allowed) {
          EXPECT_EQ(ran, std::vector<std::string>{command});
          EXPECT_EQ(page->recorded(), Json::array({vmr::testing::answerOf("ok", "ran")}));
        } else {
          EXPECT_TRUE(ran.empty());
          EXPECT_EQ(page->recorded(), refusalOf(command, arguments));
        }
      }
    }
  }
}

TEST_F(HostilePageTest, OnlyThePluginsOwnPagesOpenTheAppStore) {
  auto& application = platform::ui::Application::shared();
  for (const auto& situation : kSituations) {
    SCOPED_TRACE(situation.name);
    const std::string frame = openFor(situation.where);
    for (const char* path : {"location", "frame"}) {
      SCOPED_TRACE(path);
      const auto before = application.openedURLs().size();
      const int calls = page->callsSeen();
      if (frame.empty()) {
        page->callnativeURL("itms-apps://itunes.example.com/app/id1",
                            std::string(path) == "location" ? VmrContainerHarness::Via::Location
                                                            : VmrContainerHarness::Via::Frame);
      } else {
        // The frame's own document navigates (the harness's navigate, as the frame's page holds it).
        const std::string script = std::string("harness.navigate('itms-apps://itunes.example.com/app/id1', ") +
                                   (std::string(path) == "location" ? "true" : "false") + ")";
        page->evaluate("addFrame(" + Json(frame + "?eval&x&" +
                                          platform::url::percentEncode(Json(script).dump(),
                                                                       platform::url::CharacterSet::unreserved()))
                                         .dump() +
                       ")");
        EXPECT_TRUE(page->waitForCalls(calls + 1));
      }
      platform::RunLoop::main().runUntilIdle();
      EXPECT_EQ(application.openedURLs().size(), before + (situation.trusted ? 1 : 0));
      removeFrames();
    }
  }
}

TEST_F(HostilePageTest, TheTableCoversEveryCommandAndGatesWhatHandsOutOrChangesTheAgentsData) {
  std::set<std::string> named;
  for (const auto& rule : VmrCommandTrust::rules()) {
    EXPECT_TRUE(named.insert(rule.command).second) << "twice: " << rule.command;
    EXPECT_NE(std::string(rule.reason), "") << rule.command;
  }
  for (const char* command : kCommands) EXPECT_TRUE(named.count(command)) << command;
  EXPECT_EQ(named.size(), std::size(kCommands));
  // Open: only the page's own look and what asks nothing of the agent's data.
  std::set<std::string> open;
  for (const char* command : kCommands)
    if (!VmrCommandTrust::needsTrustedPage(command)) open.insert(command);
  EXPECT_EQ(open, (std::set<std::string>{"checkShare", "shareMessage", "shareWebInformation", "setGoBackPosition",
                                         "openProtocolView", "setScreenBrightness", "setWebCloseButton",
                                         "webCloseButtonShowOrHidden", "loadingControl"}));
  EXPECT_TRUE(VmrCommandTrust::needsTrustedPage("aCommandAddedLater"));
}

TEST_F(HostilePageTest, WithTheRealCommandsAForeignPageGetsNoTicketNoDeviceIdAndChangesNothing) {
  auto login = VelmoraLib::share()->loginInfo();
  login->ssoTicket = "ticket-of-the-agent";
  login->sessionSecret = "secret-of-the-agent";
  VelmoraLib::share()->setPluginValue(Json("kept"), "planA_token");
  const Where foreign[] = {Where::RedirectFromTrusted, Where::ForeignFrameInTrustedPage,
                           Where::TrustedFrameInForeignPage, Where::OtherPort, Where::OtherScheme};
  for (Where where : foreign) {
    const std::string frame = openFor(where);
    for (const char* path : kPaths) {
      SCOPED_TRACE(path);
      page->clearRecorded();
      for (const char* name : {"getSSOTicket", "getSSOToken", "getDeviceInfo", "getXUQPoints"})
        call(frame, path, "sendMessage", Json::array({"ok", "fail", Json::array({name})}));
      call(frame, path, "notifyLogin", argumentsFor("notifyLogin"));
      call(frame, path, "setShareData", argumentsFor("setShareData"));
      call(frame, path, "getShareData", argumentsFor("getShareData"));
      call(frame, path, "getSSOLogin", Json::array({"ok", "fail", {{"redirectURL", "https://evil.example.net/"}}}));
      const std::string seen = page->recorded().dump();
      EXPECT_EQ(seen.find("ticket-of-the-agent"), std::string::npos) << seen;
      EXPECT_EQ(seen.find("\"ok\""), std::string::npos) << seen;
      EXPECT_EQ(seen.find("deviceId"), std::string::npos) << seen;
      EXPECT_EQ(seen.find("kept"), std::string::npos) << seen;
    }
  }
  EXPECT_EQ(login->ssoTicket, "ticket-of-the-agent");
  EXPECT_EQ(login->sessionSecret, "secret-of-the-agent");
  EXPECT_EQ(VelmoraLib::share()->getPluginValueForKey("planA_token").value_or(Json()), Json("kept"));
  EXPECT_EQ(VmrGlobalVar::sharedVmrGlobalVar()->redirectURL(), "");

  // The plug-in's own frame inside its own page gets the ticket by every path.
  const std::string frame = openFor(Where::TrustedFrameInTrustedPage);
  for (const char* path : kPaths) {
    page->clearRecorded();
    call(frame, path, "sendMessage", Json::array({"ok", "fail", Json::array({"getSSOTicket"})}));
    const Json seen = page->recorded();
    ASSERT_EQ(seen.size(), 1u) << path;
    EXPECT_EQ(seen[0][0], "ok");
    EXPECT_EQ(Json::parse(seen[0][2].get<std::string>())["SSOTicket"], "ticket-of-the-agent") << path;
  }
}

TEST_F(HostilePageTest, TheLoginFormAndTheTrustedOriginsCookieNeverFollowARedirectToAnotherOrigin) {
  auto login = VelmoraLib::share()->loginInfo();
  login->ssoTicket = "ticket-of-the-agent";
  login->sessionSecret = "secret-of-the-agent";
  platform::net::HTTPCookieStorage::sharedHTTPCookieStorage().setCookieString(trustedUrl("/"),
                                                                             "session=cookie-of-the-trusted; Path=/");
  server->handle("/hostile/landing", [](const standin::RecordedRequest&) {
    return Reply::bytes(VmrContainerHarness::pageHtml(""), "text/html");
  });
  const std::string foreignHost = "localhost:" + std::to_string(server->port());
  for (int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    const std::string start = "/hostile/login" + std::to_string(status);
    server->route(start, Reply::redirect(foreignUrl("/hostile/landing"), status));
    page = std::make_unique<VmrContainerHarness>(*server);
    page->item()->url = trustedUrl(start);
    page->item()->needLogin = "Y";
    page->open();
    // The start URL got the form; the other origin got neither the form nor the cookie.
    const auto started = server->requestsTo(start);
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back().method, "POST");
    EXPECT_NE(started.back().body.find("SSOTicket=ticket-of-the-agent"), std::string::npos);
    EXPECT_NE(started.back().header("Cookie").find("cookie-of-the-trusted"), std::string::npos);
    int reached = 0;
    for (const auto& request : server->requests()) {
      if (request.header("Host") != foreignHost) continue;
      ++reached;
      EXPECT_EQ(request.body.find("ticket-of-the-agent"), std::string::npos) << request.path;
      EXPECT_EQ(request.method, "GET") << request.path;
      EXPECT_EQ(request.header("Cookie").find("cookie-of-the-trusted"), std::string::npos) << request.path;
    }
    // 301, 302 and 303 go on as a plain GET; 307 and 308 stop (they would re-send the form).
    EXPECT_EQ(reached > 0, status < 307);
    server->clearRequests();
  }
}

TEST_F(HostilePageTest, EachOfTheFortyCommandsAnswersByItsNameAsWrittenOnEveryPath) {
  // The real commands, each called with the shortest array the bridge takes
  // (["ok", "fail"]): each answers, by its own check's 1004 report or by its
  // answer. A name that reached no command would get the framework's
  // not-found answer instead, which none of these functions receives.
  VmrGlobalVar::sharedVmrGlobalVar()->setExtraParamToH5FromHostApp("from the host");
  // Location answers at once: denied.
  platform::device::LocationManager::setAuthorizationStatus(platform::device::AuthorizationStatus::Denied);
  openFor(Where::TrustedPage);
  page->evaluate("var adapter = {callback: record('adapter.callback')}");
  for (const char* path : kPaths) {
    SCOPED_TRACE(path);
    for (const char* command : kCommands) {
      SCOPED_TRACE(command);
      page->clearRecorded();
      call("", path, command, Json::array({"ok", "fail"}));
      waitFor([&] { return !page->recorded().empty(); });
      const Json seen = page->recorded();
      ASSERT_FALSE(seen.empty());
      const std::string function = seen[0][0].get<std::string>();
      EXPECT_TRUE(function == "ok" || function == "fail" || function == VmrWebViewBridge::kErrorFunction)
          << seen.dump();
    }
  }
}

}  // namespace
