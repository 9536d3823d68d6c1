#pragma once
// A bare HTTP/1.1 server on 127.0.0.1 for tests of what a client does when a
// server closes a connection under a request. The test sets what happens to
// the first request of each connection and to the later ones on the same
// (kept-alive) connection: answered, closed before any byte of a reply, or
// closed after the head of the reply.
//
//   auto server = ConnectionDropServer::start();
//   server->setActions(Action::Answer, Action::Close);  // no kept-alive connection is answered twice
//
// It answers every path with 200 and the body "ok" (none for HEAD), and counts
// the requests by method and the connections. Requests are read on one thread
// per connection; stop() (or the destructor) closes every connection and joins.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "standin/servers/BareLoopbackServer.h"

namespace standin {

class ConnectionDropServer {
 public:
  enum class Action { Answer, Close, CloseAfterHead };

  // Null when it cannot listen.
  static std::unique_ptr<ConnectionDropServer> start();
  ~ConnectionDropServer();
  ConnectionDropServer(const ConnectionDropServer&) = delete;
  ConnectionDropServer& operator=(const ConnectionDropServer&) = delete;

  void setActions(Action firstRequest, Action laterRequests);
  std::string url(const std::string& path) const;
  int requestCount(const std::string& method) const;
  int connectionCount() const;
  void stop();

 private:
  ConnectionDropServer();
  void serve(int fd);
  Action actionFor(int requestOnConnection) const;

  mutable std::mutex mutex_;
  Action first_ = Action::Answer;
  Action later_ = Action::Answer;
  std::map<std::string, int> requests_;
  BareLoopbackServer bare_;  // last: it stops before the state above goes
};

}  // namespace standin
