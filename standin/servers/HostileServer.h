#pragma once
// A bare HTTP/1.1 server on 127.0.0.1 that answers as no honest server does,
// for tests of a client's limits. Each connection gets one reply and is
// closed. Paths (query values are numbers):
//
//   /drip?every_ms=50&bytes=400   200 without a length, then one byte every
//                                 `every_ms` milliseconds, `bytes` in all
//   /endless?bytes=N&announce=1   N zero bytes as fast as the client takes
//                                 them (10 GB by default), announced with a
//                                 Content-Length when `announce` is 1
//   /gzip-bomb?bytes=N            a gzip body (Content-Encoding: gzip) that
//                                 decodes to N zero bytes (256 MiB by default)
//   /gzip-cut?keep=N              a gzip text body of which only the first N
//                                 bytes are sent, with a Content-Length of N
//
// Anything else gets 404. Every wait and write ends when the client goes or
// stop() is called (the destructor stops too); the server never sends more
// than it was asked to.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "standin/servers/BareLoopbackServer.h"

namespace standin {

class HostileServer {
 public:
  // Null when it cannot listen.
  static std::unique_ptr<HostileServer> start();
  ~HostileServer();
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  std::string url(const std::string& pathAndQuery) const;
  // Body bytes written to clients so far (all paths).
  std::uint64_t bytesSent() const { return bytesSent_.load(); }
  int requestCount() const { return requests_.load(); }
  // The text /gzip-cut compresses.
  static std::string gzipCutText();
  void stop();

 private:
  HostileServer();
  void serve(int fd);
  bool send(int fd, const char* bytes, std::size_t length);

  std::atomic<std::uint64_t> bytesSent_{0};
  std::atomic<int> requests_{0};
  BareLoopbackServer bare_;  // last: it stops before the counts above go
};

}  // namespace standin
