#include "testing/server/ConnectionDropServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/foundation/Text.h"
#include "testing/server/LoopbackSockets.h"

namespace platform::testing {
namespace {

// Reads one request (head and Content-Length body) from `buffer` and the
// socket; answers its method, or "" when the connection ended first.
std::string readRequest(int fd, std::string& buffer) {
  // Appends what one recv brings; false on end of stream or error.
  auto fill = [&] {
    char chunk[4096];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
  };
  std::size_t headEnd;
  while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos)
    if (!fill()) return "";
  std::string head = buffer.substr(0, headEnd);
  // Stays 0 without a Content-Length line, so the request then ends at the blank line.
  std::size_t length = 0;
  for (const auto& line : text::split(head, "\r\n")) {
    auto colon = line.find(':');
    if (colon != std::string::npos && text::equalsIgnoreCase(text::trim(line.substr(0, colon)), "Content-Length"))
      length = std::strtoull(line.c_str() + colon + 1, nullptr, 10);
  }
  // The 4 is the blank line's "\r\n\r\n". With headEnd 50 and a length of 5, the request takes 59
  // bytes.
  while (buffer.size() < headEnd + 4 + length)
    if (!fill()) return "";
  // Bytes past this request stay in the caller's buffer as the start of the next one.
  buffer.erase(0, headEnd + 4 + length);
  return text::toUpperAscii(head.substr(0, head.find(' ')));
}

}  // namespace

std::unique_ptr<ConnectionDropServer> ConnectionDropServer::start() {
  std::unique_ptr<ConnectionDropServer> server(new ConnectionDropServer());
  server->listenFd_ = listenOnLoopback(server->port_);
  // On failure the unique_ptr destroys the half-built server, and the destructor closes what was
  // opened.
  if (server->listenFd_ < 0 || ::pipe(server->wakeFds_) != 0) return nullptr;
  // The thread uses a raw pointer to the server; stop() in the destructor joins it before the
  // object goes.
  server->acceptor_ = std::thread([raw = server.get()] { raw->acceptLoop(); });
  return server;
}

ConnectionDropServer::~ConnectionDropServer() {
  // The threads must have ended before their descriptors are closed.
  stop();
  if (listenFd_ >= 0) ::close(listenFd_);
  for (int fd : wakeFds_)
    if (fd >= 0) ::close(fd);
}

void ConnectionDropServer::setActions(Action firstRequest, Action laterRequests) {
  std::lock_guard<std::mutex> lock(mutex_);
  first_ = firstRequest;
  later_ = laterRequests;
}

std::string ConnectionDropServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int ConnectionDropServer::requestCount(const std::string& method) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = requests_.find(method);
  return it == requests_.end() ? 0 : it->second;
}

int ConnectionDropServer::connectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

ConnectionDropServer::Action ConnectionDropServer::actionFor(int requestOnConnection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestOnConnection == 1 ? first_ : later_;
}

// Wakes and joins the threads in order: workers' sockets, then the acceptor, then the workers.
// Later calls return at once.
void ConnectionDropServer::stop() {
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    for (int fd : open_) ::shutdown(fd, SHUT_RDWR);  // ends the workers' reads
  }
  // The acceptor polls without a timeout, so this byte is what wakes it.
  if (wakeFds_[1] >= 0) (void)!::write(wakeFds_[1], "x", 1);
  if (acceptor_.joinable()) acceptor_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // With the acceptor joined the list can't grow. The joins happen outside the lock because
    // serve() takes it before it ends.
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.join();
}

void ConnectionDropServer::acceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    // stop() has already gone through open_, so a connection accepted since then would never be
    // shut down; it is closed here instead.
    if (stopping_) {
      ::close(fd);
      return;
    }
    ++connections_;
    open_.insert(fd);
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

void ConnectionDropServer::serve(int fd) {
  std::string buffer;
  for (int n = 1;; ++n) {
    std::string method = readRequest(fd, buffer);
    if (method.empty()) break;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Counted before the action is chosen, so dropped requests count too.
      ++requests_[method];
    }
    // Looked up for each request, so setActions() also affects connections already open.
    Action action = actionFor(n);
    if (action == Action::Close) break;
    if (action == Action::CloseAfterHead) {
      sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n");  // and no body
      break;
    }
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\n";
    // A HEAD reply states the length a GET would have but carries no body.
    if (method != "HEAD") reply += "ok";
    if (!sendAll(fd, reply)) break;
  }
  // Erasing and closing under one lock keeps stop() from shutting down a descriptor number that
  // has been reused.
  std::lock_guard<std::mutex> lock(mutex_);
  open_.erase(fd);
  ::close(fd);
}

}  // namespace platform::testing
