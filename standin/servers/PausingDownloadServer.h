#pragma once
// A bare HTTP/1.1 server on 127.0.0.1 that serves one file at every path,
// for tests of downloads stopped halfway and continued. It answers a GET with
// the whole file (200, with its ETag), or with the rest of it (206) when the
// request asks for "Range: bytes=N-" and its If-Range, when sent, names the
// current ETag. One reply of the whole file can be made to stop after some
// bytes and hold the connection open until the client leaves, so a test
// knows the download is halfway when it cancels. One request per connection.
//
//   auto server = PausingDownloadServer::start();
//   server->setFile(bytes, "\"v1\"");
//   server->pauseNextAfter(bytes.size() / 2);
//
// Requests are read on one thread per connection; stop() (or the
// destructor) closes every connection and joins.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "standin/servers/BareLoopbackServer.h"

namespace standin {

class PausingDownloadServer {
 public:
  struct Request {
    std::string range;    // the Range header, empty when none
    std::string ifRange;  // the If-Range header, empty when none
    int status = 0;       // 200 or 206
  };

  // Null when it cannot listen.
  static std::unique_ptr<PausingDownloadServer> start();
  ~PausingDownloadServer();
  PausingDownloadServer(const PausingDownloadServer&) = delete;
  PausingDownloadServer& operator=(const PausingDownloadServer&) = delete;

  // The file and its ETag (the file may change while the server runs).
  void setFile(std::string body, std::string etag);
  // The next 200 reply sends this many body bytes and then waits.
  void pauseNextAfter(std::size_t bytes);
  std::string url(const std::string& path) const;
  std::vector<Request> requests() const;
  void stop();

 private:
  PausingDownloadServer();
  void serve(int fd);

  mutable std::mutex mutex_;
  std::string body_;
  std::string etag_;
  std::optional<std::size_t> pauseAfter_;
  std::vector<Request> requests_;
  BareLoopbackServer bare_;  // last: it stops before the state above goes
};

}  // namespace standin
