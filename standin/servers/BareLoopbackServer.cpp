#include "standin/servers/BareLoopbackServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "standin/servers/LoopbackSockets.h"

namespace standin {

BareLoopbackServer::BareLoopbackServer(Serve serve) : serve_(std::move(serve)) {}

BareLoopbackServer::~BareLoopbackServer() {
  stop();
  if (listenFd_ >= 0) ::close(listenFd_);
  for (int fd : wakeFds_)
    if (fd >= 0) ::close(fd);
}

bool BareLoopbackServer::start() {
  listenFd_ = listenOnLoopback(port_);
  if (listenFd_ < 0 || ::pipe(wakeFds_) != 0) return false;
  acceptor_ = std::thread([this] { acceptLoop(); });
  return true;
}

std::string BareLoopbackServer::url(const std::string& pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

int BareLoopbackServer::connectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

bool BareLoopbackServer::pause(double seconds) {
  pollfd fd{wakeFds_[0], POLLIN, 0};
  ::poll(&fd, 1, static_cast<int>(seconds * 1000));
  return !stopping_;
}

void BareLoopbackServer::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_.exchange(true)) return;
    for (int fd : open_) ::shutdown(fd, SHUT_RDWR);  // ends the workers' reads and waits
  }
  if (wakeFds_[1] >= 0) (void)!::write(wakeFds_[1], "x", 1);
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.join();
}

void BareLoopbackServer::acceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
      ::close(fd);
      return;
    }
    ++connections_;
    open_.insert(fd);
    workers_.emplace_back([this, fd] {
      serve_(fd);
      std::lock_guard<std::mutex> guard(mutex_);
      open_.erase(fd);
      ::close(fd);
    });
  }
}

}  // namespace standin
