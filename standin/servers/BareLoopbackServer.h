#pragma once
// The frame of the bare HTTP/1.1 test servers (ConnectionDropServer,
// HostileServer, PausingDownloadServer): a socket listening on 127.0.0.1 with
// a free port, an accepting thread, and one thread per connection that runs
// the server's `serve` on the connection and then closes it.
//
// stop() (or the destructor) shuts every open connection, so that the
// workers' reads and waits end, wakes every pause() and joins every thread; a
// connection accepted while stopping is closed at once. The server owning
// this frame stops it in its own destructor, before what `serve` reaches goes.
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace standin {

class BareLoopbackServer {
 public:
  using Serve = std::function<void(int fd)>;

  explicit BareLoopbackServer(Serve serve);
  ~BareLoopbackServer();
  BareLoopbackServer(const BareLoopbackServer&) = delete;
  BareLoopbackServer& operator=(const BareLoopbackServer&) = delete;

  // Listens and starts accepting; false when it cannot listen.
  bool start();
  std::string url(const std::string& pathAndQuery) const;
  // Connections accepted so far.
  int connectionCount() const;
  bool stopping() const { return stopping_.load(); }
  // Waits up to `seconds`; false when the server is stopping.
  bool pause(double seconds);
  void stop();

 private:
  void acceptLoop();

  Serve serve_;
  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  int port_ = 0;
  std::thread acceptor_;
  std::atomic<bool> stopping_{false};

  mutable std::mutex mutex_;
  int connections_ = 0;
  std::set<int> open_;
  std::vector<std::thread> workers_;
};

}  // namespace standin
