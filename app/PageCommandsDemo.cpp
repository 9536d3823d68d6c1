// The plug-in SDK's page commands on the main road: a plug-in page in the web
// container asks for the device facts, stores and reads shared values,
// counts the agent's messages pulled from the local stand-in by type and
// asks for the login state; a page from another host asks for the ticket.
// Every answer is printed with its secrets masked.
#include <string>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/web-container/commands/sharedvalues/VmrWebPluginSharedSaveArea.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"
#include "standin/servers/MessageCenterServer.h"
#include "standin/servers/SdkPrincipalServer.h"
#include "standin/servers/SdkServer.h"
#include "standin/plugin-page/VmrContainerHarness.h"

namespace app {
namespace {

using platform::Json;
using standin::VmrContainerHarness;

// The script defines the function without calling it. Its five calls are the five answers waited
// for below, so a call added here needs that number raised. planA_token is asked for but not
// stored by this script, and "nounderscore" is the one stored key without an underscore.
constexpr const char* kPageScript = R"JS(
function runCommands() {
  harness.callnative('sendMessage', ['ok', 'fail', ['getDeviceInfo']]);
  harness.callnative('setShareData', ['ok', 'fail', {'planA_count': 3, 'planA_name': '王女士', 'nounderscore': 1}]);
  harness.callnative('getShareData', ['ok', 'fail', ['planA_count', 'planA_name', 'planA_token']]);
  harness.callnative('getMsgTypeAndNum', ['ok', 'fail', {hostType: 0}]);
  harness.callnative('checkLoginStatus', ['ok', 'fail', {}]);
}
)JS";

// The answer text with the values of secret keys replaced by "***".
std::string masked(const Json& value) {
  // An answer that is not a string is dumped as it is. A string is looked into when it holds a
  // JSON object.
  if (!value.is_string()) return value.dump();
  // The false argument turns parse errors into a discarded value instead of an exception, so plain
  // text answers fall through to the next line and are returned unchanged.
  Json parsed = Json::parse(value.get<std::string>(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return value.get<std::string>();
  // Empty values are left alone, so the output still shows that a key came back without a value. A
  // further secret key has to be added to this list to be masked.
  for (const char* key : {"deviceId", "SSOTicket", "signature", "vorb_sso_once_token", "mcSecret"})
    if (parsed.contains(key) && parsed[key].is_string() && !parsed[key].get<std::string>().empty()) parsed[key] = "***";
  return parsed.dump();
}

void sayAnswers(VmrContainerHarness& page, std::size_t expected) {
  // Stops waiting after 10 seconds, then prints whatever has been recorded, be it fewer or more
  // answers than expected. Element 0 of a record is the name of the callback, such as "ok" or
  // "fail", and element 2 its answer.
  platform::RunLoop::main().runUntil([&] { return page.recorded().size() >= expected; }, 10);
  for (const auto& call : page.recorded())
    say("  " + call[0].get<std::string>() + "(" + masked(call[2]) + ")");
}

Json message(const std::string& id, const std::string& time, const std::string& type, const std::string& text,
             const std::string& title) {
  // The title is used as the content too.
  return {{"pullMessageId", id}, {"msgTime", time},      {"msgTitle", title},      {"msgContent", title},
          {"businessType", type}, {"businessTypeTxt", text}, {"appId", "agent-app-mc"}, {"msgType", "1"}};
}

void close(VmrContainerHarness& page) {
  auto controller = page.controller();
  if (!controller) return;
  controller->navigateCloseAction();
  // Lets the run loop work until the controller is no longer presented, for 5 seconds at most, so
  // that the closing is done before the next step.
  platform::RunLoop::main().runUntil([&] { return !controller->presentingViewController(); }, 5);
}

}  // namespace

void showPageCommands(standin::LocalServer& server) {
  standin::SdkServer sdk(server);
  keepRequestConfiguration(sdk);
  // Built on sdk and declared after it, so it is destroyed before the server it refers to.
  standin::SdkPrincipalServer principal(sdk, VMR_SDK_SERVER_KEYS_DIR, VmrSettings::current().aesIV);
  standin::MessageCenterServer messages(server, messagePullPath(server));

  // The agent: signed in, known to the user principal and the message stand-in.
  startMessageCenter();
  auto login = signInSampleAgent("page-demo-ticket", "VORB-PAGE-1");
  // Set before addAgent below reads it from login. Ticket and secret are taken from login so that
  // the sign-in and both servers agree on them; the client and member ids are written out twice
  // and have to match by hand.
  login->sessionSecret = "page-demo-secret";
  principal.addAgent({login->ssoTicket, login->sessionSecret,
                      {{"code", "0"}, {"loginType", "15-02"}, {"ruqClientNo", "C-PAGE"}, {"sourceMemberId", "M-PAGE"}}});
  messages.addUser(login->ssoTicket, {.clientNo = "C-PAGE", .memberId = "M-PAGE"});
  // Two messages of type b1 and one of b2 give the count by type two groups of different size.
  messages.addPrivate(login->ssoTicket, message("page-1", "20260115090000", "b1", "保单", "续保提醒"));
  messages.addPrivate(login->ssoTicket, message("page-2", "20260115091000", "b2", "业绩", "本月业绩"));
  messages.addPrivate(login->ssoTicket, message("page-3", "20260115092000", "b1", "保单", "保单生效"));

  bool pulled = false;
  // The flag is set by an answer of either kind, success or failure. The pull comes before the
  // page is opened, because the page's getMsgTypeAndNum counts messages already pulled.
  VmrMessageCenterSeam::shared()->requestMessageList(false, [&](const std::optional<Json>&, int, bool) { pulled = true; });
  platform::RunLoop::main().runUntil([&] { return pulled; }, 20);
  say("page commands: the agent's messages pulled from the stand-in (" + std::to_string(messages.pulls().size()) +
      " pull)");

  VmrContainerHarness page(server);
  page.item()->pluginUid = "page-commands";
  page.setBody(std::string("<h1>我的工作台</h1><script>") + kPageScript + "</script>");
  if (!page.open()) {
    say("page commands: the plug-in page did NOT open");
    return;
  }
  say("page commands: a plug-in page in the web container calls sendMessage \"getDeviceInfo\", setShareData, "
      "getShareData, getMsgTypeAndNum and checkLoginStatus:");
  // Called from outside once the page is open, since the body's script has by then defined the
  // function.
  page.evaluate("runCommands()");
  sayAnswers(page, 5);
  // A new save area object on the host's side reads what the page stored with setShareData, so a
  // value here shows that it went beyond the page itself.
  auto hostSide = VmrWebPluginSharedSaveArea::create()->readValueForKey("planA_name");
  say("  the host reads planA_name: " + (hostSide ? hostSide->dump() : std::string("(nothing)")));
  close(page);

  VmrContainerHarness untrusted(server);
  untrusted.item()->pluginUid = "elsewhere";
  // The page comes from "localhost", which no plug-in of the catalogue names.
  untrusted.item()->h5BaseUrl = "http://plugins.example.com/page";
  // The URL of the first page is used again with another name for the same machine: the server
  // still answers, but the host no longer equals the one in the address. page has to stay in scope
  // for this although it is already closed.
  untrusted.item()->url = platform::text::replaceAll(page.pageUrl(), "127.0.0.1", "localhost");
  if (untrusted.open()) {
    say("page commands: a page on another host than its plug-in's asks sendMessage \"getSSOTicket\":");
    // The command is sent directly, without a script in the page. The callback name printed by
    // sayAnswers tells whether it was granted or turned down.
    untrusted.callnative("sendMessage", Json::array({"ok", "fail", Json::array({"getSSOTicket"})}));
    sayAnswers(untrusted, 1);
    close(untrusted);
  }
}

}  // namespace app
