#include "standin/servers/ConnectionDropServer.h"

#include <sys/socket.h>

#include <cstdlib>

#include "platform/foundation/Text.h"
#include "standin/servers/LoopbackSockets.h"

namespace standin {
using namespace ::platform;
namespace {

// Reads one request (head and Content-Length body) from `buffer` and the
// socket; answers its method, or "" when the connection ended first.
std::string readRequest(int fd, std::string& buffer) {
  std::string head = readHead(fd, buffer);
  if (head.empty()) return "";
  std::size_t length = std::strtoull(headerValue(head, "Content-Length").c_str(), nullptr, 10);
  char chunk[4096];
  while (buffer.size() < length) {
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return "";
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  buffer.erase(0, length);
  return text::toUpperAscii(head.substr(0, head.find(' ')));
}

}  // namespace

ConnectionDropServer::ConnectionDropServer() : bare_([this](int fd) { serve(fd); }) {}

std::unique_ptr<ConnectionDropServer> ConnectionDropServer::start() {
  std::unique_ptr<ConnectionDropServer> server(new ConnectionDropServer());
  if (!server->bare_.start()) return nullptr;
  return server;
}

ConnectionDropServer::~ConnectionDropServer() { stop(); }

void ConnectionDropServer::setActions(Action firstRequest, Action laterRequests) {
  std::lock_guard<std::mutex> lock(mutex_);
  first_ = firstRequest;
  later_ = laterRequests;
}

std::string ConnectionDropServer::url(const std::string& path) const { return bare_.url(path); }

int ConnectionDropServer::requestCount(const std::string& method) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = requests_.find(method);
  return it == requests_.end() ? 0 : it->second;
}

int ConnectionDropServer::connectionCount() const { return bare_.connectionCount(); }

ConnectionDropServer::Action ConnectionDropServer::actionFor(int requestOnConnection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestOnConnection == 1 ? first_ : later_;
}

void ConnectionDropServer::stop() { bare_.stop(); }

void ConnectionDropServer::serve(int fd) {
  std::string buffer;
  for (int n = 1;; ++n) {
    std::string method = readRequest(fd, buffer);
    if (method.empty()) break;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++requests_[method];
    }
    Action action = actionFor(n);
    if (action == Action::Close) break;
    if (action == Action::CloseAfterHead) {
      sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n");  // and no body
      break;
    }
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\n";
    if (method != "HEAD") reply += "ok";
    if (!sendAll(fd, reply)) break;
  }
}

}  // namespace standin
