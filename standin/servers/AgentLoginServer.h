#pragma once
// The agents' account server's stand-in, registered on a LocalServer: the
// login, POST "/agent/login.do" with the form fields "userId" and
// "password", answers {"code": "0", "body": {"userId", "userName", "vorbId",
// "ssoTicket", "sessionSecret", "privileges": {menu code: value}}} for a
// known agent and password, else {"code": "1", "message": "用户名或密码错误"};
// the hot-news count, GET "/agent/hotnews/count.do", answers
// {"code": "0", "body": {"count": n}}. Tickets are new at every login. Safe
// to change from any thread.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "standin/servers/LocalServer.h"

namespace standin {
// The stand-ins are written in the terms of the code they stand beside.
using namespace ::platform;

class AgentLoginServer {
 public:
  static constexpr const char* kLoginPath = "/agent/login.do";
  static constexpr const char* kHotNewsPath = "/agent/hotnews/count.do";

  struct Agent {
    std::string password;
    std::string userName;
    std::string vorbId;
    platform::Json privileges = platform::Json::object();
  };

  // Knows the sample agent "A1001" (password "agent-pass") until replaced.
  explicit AgentLoginServer(LocalServer& server);

  std::string baseUrl() const { return server_.baseUrl(); }
  std::string loginUrl() const { return server_.url(kLoginPath); }
  std::string hotNewsUrl() const { return server_.url(kHotNewsPath); }
  void setAgent(const std::string& userId, const Agent& agent);
  void setHotNewsCount(long count);
  std::vector<RecordedRequest> logins() const { return server_.requestsTo(kLoginPath); }
  // The ticket of the last successful login ("" before one).
  std::string lastTicket() const;

 private:
  Reply login(const RecordedRequest& request);

  LocalServer& server_;
  mutable std::mutex mutex_;
  std::map<std::string, Agent> agents_;
  long hotNews_ = 0;
  int logins_ = 0;
  std::string lastTicket_;
};

}  // namespace standin
