/*
 * Sets up what a panel test needs to receive unread messages: a logged-in agent, simple messages,
 * and one pull against a local server. The login comes first, because the server's user and
 * messages are registered under the same ticket, client number and app id that the login puts in
 * place.
 */
#include "plugin-sdk/panel/testing/VmrUnreadMessages.h"

#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/RunLoop.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/testing/VmrTestBundle.h"
#include "plugin-sdk/message-center/manager/VmrMessageCenterManager.h"
#include "standin/servers/MessageCenterServer.h"
#include "standin/servers/SdkServer.h"

namespace vmr::testing {

bool logInMessageAgent() {
  installMainBundle({{"KDropAppID", "app-1"}});
  _jq_kv::KVMessageObservable::Init();
  VmrMessageCenterManager::install();
  // On failure the bundle and manager stay installed, but no client number or ticket is set.
  if (!VmrMessageCenterSeam::shared()->Init()) return false;
  VmrGlobalVar::sharedVmrGlobalVar()->setClientNo("C-1");
  VelmoraLib::share()->loginInfo()->vorbId = "v-1";
  VelmoraLib::share()->loginInfo()->ssoTicket = "ticket";
  return true;
}

std::vector<UnreadMessage> plainUnreadMessages(int count) {
  std::vector<UnreadMessage> messages;
  // A count of 3 gives p0, p1 and p2; zero or less gives an empty list.
  for (int i = 0; i < count; ++i) messages.push_back({"p" + std::to_string(i), "20260115000000", "消息"});
  return messages;
}

std::optional<bool> pullUnreadMessages(standin::LocalServer& server,
                                       const std::vector<UnreadMessage>& messages) {
  // The server object is local, so it has to stay in scope until the run loop below has delivered
  // the answer.
  standin::MessageCenterServer stand(server, standin::SdkServer::actionPath("prd", "pullMsg"));
  stand.addUser("ticket", {.clientNo = "C-1"});
  stand.setPageSizes(50, 50);
  for (const auto& m : messages)
    stand.addPrivate("ticket", {{"pullMessageId", m.pullMessageId}, {"msgTime", m.msgTime},
                                {"appId", "app-1"}, {"msgContent", m.msgContent}});
  std::optional<bool> done;
  VmrMessageCenterSeam::shared()->requestMessageList(
      true, [&](const std::optional<platform::Json>&, int, bool ok) { done = ok; });
  // The pull answers through a callback, so the loop turns until `done` holds a value, be it true
  // or false.
  platform::RunLoop::main().runUntil([&] { return done.has_value(); });
  return done;
}

}  // namespace vmr::testing
