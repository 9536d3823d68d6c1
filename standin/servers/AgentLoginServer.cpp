#include "standin/servers/AgentLoginServer.h"

namespace standin {
using namespace ::platform;

AgentLoginServer::AgentLoginServer(LocalServer& server) : server_(server) {
  Agent sample;
  sample.password = "agent-pass";
  sample.userName = "王明";
  sample.vorbId = "V20000002";
  sample.privileges = {{"ranking", "0"}, {"teamPerformance", "1"}};
  agents_["A1001"] = sample;
  server_.handle("POST", kLoginPath, [this](const RecordedRequest& request) { return login(request); });
  server_.handle("GET", kHotNewsPath, [this](const RecordedRequest&) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Reply::json(platform::Json{{"code", "0"}, {"body", {{"count", hotNews_}}}}.dump());
  });
}

void AgentLoginServer::setAgent(const std::string& userId, const Agent& agent) {
  std::lock_guard<std::mutex> lock(mutex_);
  agents_[userId] = agent;
}

void AgentLoginServer::setHotNewsCount(long count) {
  std::lock_guard<std::mutex> lock(mutex_);
  hotNews_ = count;
}

std::string AgentLoginServer::lastTicket() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastTicket_;
}

Reply AgentLoginServer::login(const RecordedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string userId = request.formValue("userId");
  auto it = agents_.find(userId);
  if (it == agents_.end() || it->second.password != request.formValue("password"))
    return Reply::json(platform::Json{{"code", "1"}, {"message", "用户名或密码错误"}}.dump());
  ++logins_;
  lastTicket_ = "TGT-" + userId + "-" + std::to_string(logins_);
  const Agent& agent = it->second;
  return Reply::json(platform::Json{{"code", "0"},
                                    {"body",
                                     {{"userId", userId},
                                      {"userName", agent.userName},
                                      {"vorbId", agent.vorbId},
                                      {"ssoTicket", lastTicket_},
                                      {"sessionSecret", "secret-" + std::to_string(logins_)},
                                      {"privileges", agent.privileges}}}}
                         .dump());
}

}  // namespace standin
