/*
 * Plays a sample agent's message pulls against local servers and prints what the message center
 * holds afterwards. The servers and their messages are set up first, then the message center is
 * started and the agent signed in. Pages are then pulled one by one, the answer to one pull
 * deciding what the next asks for. The printed titles come from the pulled lists, while counts,
 * type groups, search and the emoji check are asked of the message center itself. Callback answers
 * become return values by running the main run loop until they arrive.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "app/DemoSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "standin/servers/LocalServer.h"
#include "standin/servers/MessageCenterServer.h"
#include "standin/servers/SdkServer.h"

namespace app {
namespace {

using M = VmrMessageCenterManager;
using platform::Json;

// Waits on the main run loop for a pull's one answer.
template <class Start>
std::optional<PulledPage> pull(Start start) {
  // Stays empty when no answer comes within 20 seconds, so callers have to tell "no answer"
  // (nullopt) from an answer whose success is false.
  std::optional<PulledPage> answer;
  start([&](const std::optional<Json>& list, int model, bool success) { answer = PulledPage{list, model, success}; });
  platform::RunLoop::main().runUntil([&] { return answer.has_value(); }, 20);
  return answer;
}

template <class T, class Start>
std::optional<T> wait(Start start) {
  // T may itself be an optional, as for the list queries below: the outer one is then empty on a
  // timeout, the inner one when the answer carries no list. Callers test both before using the
  // value.
  std::optional<T> answer;
  start([&](const T& value) { answer = value; });
  platform::RunLoop::main().runUntil([&] { return answer.has_value(); }, 20);
  return answer;
}

Json message(const std::string& id, const std::string& time, const std::string& title, const std::string& content,
             const std::string& businessType, const std::string& businessTypeTxt) {
  // The last three fields are the same for all messages built here. The protected mark is not
  // among the fields; the caller adds it where it is wanted.
  return {{"pullMessageId", id},      {"msgTime", time},           {"msgTitle", title},
          {"msgContent", content},    {"businessType", businessType}, {"businessTypeTxt", businessTypeTxt},
          {"appId", "agent-app-mc"}, {"msgType", "1"},            {"actionType", "1"}};
}

// "pub-3" gives "pub". For an id without a dash, find returns npos and the whole id comes back.
std::string stream(const std::string& id) { return id.substr(0, id.find('-')); }

}  // namespace

void showMessageCenter(standin::LocalServer& server) {
  // The SDK's stand-in: its request configuration, kept as the local copy
  // (it names this run's port), resolves the pull action, which the message
  // stand-in answers.
  standin::SdkServer sdk(server);
  keepRequestConfiguration(sdk);
  // messagePullPath is evaluated here, so the request configuration kept just above has to be in
  // place first.
  standin::MessageCenterServer messages(server, messagePullPath(server));
  // Seven public messages do not fit a page of 3, which gives the paging loop below later pages to
  // fetch.
  messages.setPageSizes(3, 3);
  messages.addUser("demo-ticket", {.clientNo = "C20260115", .memberId = "M778", .accessTicket = "demo-access",
                                   .mcSecret = "demo-secret", .selfProtectedMsgSize = "1"});
  // The minute is 10 + i, so it keeps two digits and the time its 14: i = 1 gives 20260114091100,
  // i = 7 gives 20260114091700.
  for (int i = 1; i <= 7; ++i)
    messages.addPublic(message("pub-" + std::to_string(i), "2026011409" + std::to_string(10 + i) + "00",
                               "公告 " + std::to_string(i), "系统维护通知 第" + std::to_string(i) + "期", "b9", "公告"));
  messages.addPrivate("demo-ticket", message("pri-1", "20260115080000", "续保提醒", "您的客户张三保单即将到期", "b1",
                                             "保单"));
  messages.addPrivate("demo-ticket", message("pri-2", "20260115081000", "业绩", "本月完成率 85% 达标", "b2", "业绩"));
  messages.addPrivate("demo-ticket", message("pri-emoji", "20260115082000", "生日", "祝客户生日快乐🎂𠀀", "b1",
                                             "保单"));
  messages.addPrivate("demo-ticket", message("pri-4", "20260115083000", "理赔", "理赔材料已收到", "b3", "理赔"));
  // The protected message is queued with addPrivate like the private ones. isProtected sets it
  // apart there, and its "pro" prefix puts it on a line of its own in the printed titles.
  Json locked = message("pro-1", "20260115084000", "受保护", "仅登录后可见", "b1", "保单");
  locked["isProtected"] = "1";
  messages.addPrivate("demo-ticket", locked);

  // The SDK's start: the observable, the facade behind its seam, the store in the home.
  const bool opened = startMessageCenter();
  say(std::string("message center: database ") + platform::sandbox::documents() +
      "/Velmora/db/velmora_messagecenter.sqlite " + (opened ? "open" : "NOT open"));
  say("message center: pulls go to " + VmrEnvTools::sharedVmrEnvTools()->getRequestUrlWithAction(3).value_or("(none)"));

  // A sample user signs in.
  auto login = signInSampleAgent("demo-ticket", "VORB-DEMO-1");
  login->sessionSecret = "demo-session-secret";

  // Every page: the first page, then later pages while a stream has more.
  std::vector<Json> received;
  auto first = pullFirstPageNow();
  // A missing or failed first page gives 0, which skips the paging loop altogether.
  int model = first && first->success ? first->model : 0;
  if (first && first->list) received.insert(received.end(), first->list->begin(), first->list->end());
  // The time bounds are taken once, before the loop, so later requests carry the same window and
  // differ in the model and page numbers.
  const std::string start = platform::date::format(platform::clock::wallNow(), "yyyyMMddHHmmss");
  const std::string publicEnd = M::getPullMsgTime(0), privateEnd = M::getPullMsgTime(2);
  int publicPage = 1, privatePage = 1, pages = first && first->success ? 1 : 0;
  while (model != 0 && pages < 20) {
    // The model of the last answer tells which stream has more: 1 public, 2 or 4 private, 3 both,
    // 0 neither. Both counters start at 1 for the page already pulled and are raised before the
    // request; a stream with nothing more is asked for page 0. Model 3 after the first page thus
    // asks for pages 2 and 2, and a following model 1 for pages 3 and 0.
    const bool publicMore = model == 1 || model == 3, privateMore = model == 2 || model == 3 || model == 4;
    if (publicMore) ++publicPage;
    if (privateMore) ++privatePage;
    auto next = pull([&](M::PullResult r) {
      M::requestMessageList(false, std::to_string(model), start, publicEnd, std::to_string(publicMore ? publicPage : 0),
                            start, privateEnd, std::to_string(privateMore ? privatePage : 0), r);
    });
    // A timeout or failure ends the paging but keeps what has been received so far. The limit of
    // 20 in the loop condition includes the first page.
    if (!next || !next->success) break;
    ++pages;
    if (next->list) received.insert(received.end(), next->list->begin(), next->list->end());
    model = next->model;
  }
  say("message center: " + std::to_string(pages) + " pages pulled from the stand-in, " +
      std::to_string(received.size()) + " messages");
  for (const char* name : {"pub", "pri", "pro"}) {
    std::string titles;
    for (const Json& m : received)
      if (stream(m["pullMessageId"].get<std::string>()) == name)
        titles += (titles.empty() ? "" : ", ") + m["msgTitle"].get<std::string>();
    say(std::string("  ") + (std::string(name) == "pub" ? "public" : std::string(name) == "pri" ? "private" : "protected") +
        ": " + titles);
  }
  say("  pull times: public " + M::getPullMsgTime(0) + ", private " + M::getPullMsgTime(2) + ", protected " +
      M::getPullMsgTime(3));
  say("  unread " + std::to_string(M::getMessageListCount(true)) + " of " + std::to_string(M::getMessageListCount(false)) +
      ", left panel " + std::to_string(M::getAllLeftViewUnreadAndUndisplayMessageListsCount()));

  // The result is an optional in an optional, hence the two tests and the double dereference
  // below.
  auto groups = wait<std::optional<Json>>([](M::ListResult r) { M::getMsgTypeAndNum(0, r); });
  std::string types;
  if (groups && *groups)
    for (const Json& g : **groups) types += (types.empty() ? "" : ", ") + g["businessTypeTxt"].get<std::string>();
  say("  type groups: " + types);

  // "%" is a wildcard in SQL's LIKE. Among the messages queued above, pri-2 alone has the
  // character in its text ("85%"), so a literal match prints that one content and a wildcard match
  // would print more.
  auto percent = wait<std::optional<Json>>([](M::ListResult r) { M::getMsgListByKeyword("", "%", "", 20, r); });
  std::string found;
  if (percent && *percent)
    for (const Json& m : **percent) found += (found.empty() ? "" : ", ") + m["msgContent"].get<std::string>();
  say("  search for \"%\": " + (found.empty() ? std::string("nothing") : found));

  auto emoji = M::msgIdExistsAtDB("pri-emoji");
  // The cake and the last character lie outside Unicode's basic plane: four bytes each in UTF-8, a
  // surrogate pair in UTF-16. The comparison shows whether they survived the store. A message that
  // is not found leaves the text empty and is reported as CHANGED too.
  const std::string text = emoji ? (*emoji)[0]["msgContent"].get<std::string>() : "";
  say("  emoji message read back: " + text + (text == "祝客户生日快乐🎂𠀀" ? " (intact)" : " (CHANGED)"));

  auto again = pull([](M::PullResult r) { M::requestMessageList(true, r); });
  // Just an answer with success false counts as refused; no answer within the wait prints "NOT
  // refused".
  say(std::string("  a second pull within 600 s: ") + (again && !again->success ? "refused" : "NOT refused"));
}

}  // namespace app
