#pragma once
// The message pull's side of the local stand-in servers, registered on a
// LocalServer at the pull path: a form POST answered with
//   {"code": "0", "body": {"clientNo", "memberId", "accessTicket", "mcSecret",
//    "selfProtectedMsgSize", "otherProtectedMsgSize", "timestamp",
//    "priPageSize", "pubPageSize", "privateMsgList": [...], "publicMsgList": [...]}}
// Public messages go to everyone; private and protected ones to the user whose
// "ssoTicket" the form carries. Each stream answers the messages inside its
// window (start the newer bound, inclusive; end the older, exclusive; an empty
// bound is open), newest first, page "…PageNum" (from 1) of the page size.
// Model "1" asks for public messages, "2" private, "3" both, "4" protected
// private ones only (models "2" and "3" include the protected ones too).
// A user's identity field that is empty is left out of the reply.
//
//   MessageCenterServer messages(*server);
//   messages.addUser("ticket-a", {.clientNo = "C1", .memberId = "M1"});
//   messages.addPrivate("ticket-a", {{"pullMessageId", "p1"}, {"msgTime", "20260115100000"}});
//   ... pull from messages.url() ...
//   messages.pulls()  // the decoded forms received
//
// Failures on request (one-shot, in order): an error code, an empty reply,
// a 500, a reply without "body". Safe to change while the server runs.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

struct MessageCenterUser {
  std::string clientNo{};
  std::string memberId{};
  std::string accessTicket{};
  std::string mcSecret{};
  std::string selfProtectedMsgSize{};
  std::string otherProtectedMsgSize{};
};

class MessageCenterServer {
 public:
  enum class Failure { ErrorCode, EmptyReply, ServerError, NoBody };

  explicit MessageCenterServer(LocalServer& server, const std::string& path = "/mc/pullMsg");

  std::string url() const;

  void addUser(const std::string& ssoTicket, MessageCenterUser user);
  // Messages are JSON objects of the reply's message fields; "msgTime" (or
  // "msgDate") places them in the windows. "isProtected" "1" marks a protected one.
  void addPublic(Json message);
  void addPrivate(const std::string& ssoTicket, Json message);
  void clearMessages();
  // Page sizes as the reply states them (5 and 5 at first).
  void setPageSizes(int priPageSize, int pubPageSize);
  // The next reply fails this way (queued, one per reply).
  void failNext(Failure failure);

  // The decoded forms of the pulls received, in order.
  std::vector<Fields> pulls() const;

 private:
  struct State {
    mutable std::mutex mutex;
    std::vector<Json> publicMessages;
    std::map<std::string, std::vector<Json>> privateMessages;
    std::map<std::string, MessageCenterUser> users;
    int priPageSize = 5;
    int pubPageSize = 5;
    std::deque<Failure> failures;
  };
  static Reply answer(State& state, const RecordedRequest& request);

  LocalServer& server_;
  std::string path_;
  std::shared_ptr<State> state_;
};

}  // namespace standin
