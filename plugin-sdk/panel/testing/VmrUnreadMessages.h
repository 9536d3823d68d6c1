#pragma once
// Unread messages for the panel's tests: the agent the message center's
// stand-in serves logged in, and messages served from the stand-in and
// pulled once through the message center's seam, as the panel gets them.
// Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "standin/servers/LocalServer.h"

namespace vmr::testing {

// Installs a main bundle of app "app-1" and the message center, and logs in
// the agent with client number C-1 (ticket "ticket"). Answers whether the
// message center started.
bool logInMessageAgent();

// One private message of the stand-in's agent.
struct UnreadMessage {
  std::string pullMessageId, msgTime, msgContent;
};

// `count` messages "p0", "p1", ... at one time, each reading "消息".
std::vector<UnreadMessage> plainUnreadMessages(int count);

// After logInMessageAgent(): serves `messages` (of app "app-1") as the private messages of the agent with
// ticket "ticket" and client number C-1, 50 a page, on `server`, and pulls
// them once, running the main run loop until the pull answers. Answers the
// pull's outcome, or nothing when it never answered.
std::optional<bool> pullUnreadMessages(standin::LocalServer& server,
                                       const std::vector<UnreadMessage>& messages);

}  // namespace vmr::testing
