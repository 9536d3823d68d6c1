#include "standin/servers/DeviceIdServer.h"

#include "platform/foundation/Types.h"

namespace standin {
using namespace ::platform;

DeviceIdServer::DeviceIdServer(LocalServer& server, const std::string& prefix) : server_(server), prefix_(prefix) {
  server_.handle("GET", prefix_ + kPath, [this](const RecordedRequest&) { return answer(); });
}

std::string DeviceIdServer::endpoint() const { return server_.url(prefix_); }

void DeviceIdServer::setIdentifier(std::string identifier) {
  std::lock_guard<std::mutex> lock(mutex_);
  identifier_ = std::move(identifier);
}

void DeviceIdServer::setFailure(std::string status, std::string message, bool json) {
  std::lock_guard<std::mutex> lock(mutex_);
  status_ = std::move(status);
  message_ = std::move(message);
  json_ = json;
}

void DeviceIdServer::setSuccess() {
  std::lock_guard<std::mutex> lock(mutex_);
  status_.assign(1, '0');
  message_.clear();
  json_ = true;
}

void DeviceIdServer::setGate(std::string gate) {
  std::lock_guard<std::mutex> lock(mutex_);
  gate_ = std::move(gate);
}

std::size_t DeviceIdServer::requestCount() const { return server_.requestsTo(prefix_ + kPath).size(); }

Reply DeviceIdServer::answer() {
  std::lock_guard<std::mutex> lock(mutex_);
  Reply reply = Reply::text("service unavailable");
  if (json_) {
    Json object = {{"status", status_}, {"aimei", status_ == "0" ? identifier_ : ""}, {"msg", message_}};
    reply = Reply::json(object.dump());
  }
  reply.gate = gate_;
  return reply;
}

}  // namespace standin
