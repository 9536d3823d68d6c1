#include "testing/server/PausingDownloadServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/foundation/Text.h"
#include "testing/server/LoopbackSockets.h"

namespace platform::testing {
namespace {

// The request head (up to the blank line), or "" when the connection ended first.
std::string readHead(int fd) {
  std::string buffer;
  char chunk[4096];
  // The blank line may arrive split over two reads, so the whole buffer is searched each time.
  while (buffer.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return "";
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  return buffer.substr(0, buffer.find("\r\n\r\n"));
}

std::string header(const std::string& head, const std::string& name) {
  // Names match without regard to case, the first match wins, and a missing header reads as "".
  for (const auto& line : text::split(head, "\r\n")) {
    auto colon = line.find(':');
    if (colon != std::string::npos && text::equalsIgnoreCase(text::trim(line.substr(0, colon)), name))
      return text::trim(line.substr(colon + 1));
  }
  return "";
}

// Waits until the peer closes the connection (or the server shuts it down).
void holdUntilClosed(int fd) {
  char chunk[256];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0) continue;
    // Received bytes are dropped; 0 or an error means the peer closed or stop() shut the socket
    // down.
    if (::recv(fd, chunk, sizeof chunk, 0) <= 0) return;
  }
}

}  // namespace

std::unique_ptr<PausingDownloadServer> PausingDownloadServer::start() {
  std::unique_ptr<PausingDownloadServer> server(new PausingDownloadServer());
  server->listenFd_ = listenOnLoopback(server->port_);
  // If either step fails, destroying the server closes the descriptors it did get.
  if (server->listenFd_ < 0 || ::pipe(server->wakeFds_) != 0) return nullptr;
  server->acceptor_ = std::thread([raw = server.get()] { raw->acceptLoop(); });
  return server;
}

PausingDownloadServer::~PausingDownloadServer() {
  // Joins the threads first, since they still use the descriptors closed below.
  stop();
  if (listenFd_ >= 0) ::close(listenFd_);
  for (int fd : wakeFds_)
    if (fd >= 0) ::close(fd);
}

void PausingDownloadServer::setFile(std::string body, std::string etag) {
  // Body and ETag change under one lock, so a reply never mixes an old body with a new tag.
  std::lock_guard<std::mutex> lock(mutex_);
  body_ = std::move(body);
  etag_ = std::move(etag);
}

void PausingDownloadServer::pauseNextAfter(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Holds for one full reply only; serve() clears it when it takes it.
  pauseAfter_ = bytes;
}

std::string PausingDownloadServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<PausingDownloadServer::Request> PausingDownloadServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void PausingDownloadServer::stop() {
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    // Also frees workers held in a paused download, which would otherwise block the joins below.
    for (int fd : open_) ::shutdown(fd, SHUT_RDWR);  // ends the workers' reads and waits
  }
  if (wakeFds_[1] >= 0) (void)!::write(wakeFds_[1], "x", 1);
  if (acceptor_.joinable()) acceptor_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    workers.swap(workers_);
  }
  // Joined without the lock, which each worker needs to take its socket out of open_.
  for (auto& worker : workers) worker.join();
}

void PausingDownloadServer::acceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    // A connection that arrives after stop() went through open_ would be missed there, so it is
    // turned away here.
    if (stopping_) {
      ::close(fd);
      return;
    }
    open_.insert(fd);
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

void PausingDownloadServer::serve(int fd) {
  const std::string head = readHead(fd);
  if (!head.empty()) {
    // The status starts as 200 and becomes 206 only if the range can be used.
    Request request{header(head, "Range"), header(head, "If-Range"), 200};
    std::string body, etag;
    std::optional<std::size_t> pause;
    std::size_t from = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Works on copies, so that a slow or paused send doesn't hold the lock.
      body = body_;
      etag = etag_;
      // An If-Range that differs from the current ETag means the client's part belongs to another
      // file, so it gets the whole one.
      if (text::hasPrefix(request.range, "bytes=") && (request.ifRange.empty() || request.ifRange == etag)) {
        // Parsing starts after "bytes=" and stops at the dash: "bytes=400-" gives 400. An end
        // position isn't read; the reply runs to the end of the file.
        from = std::strtoull(request.range.c_str() + 6, nullptr, 10);
        // A start of 0, or one at or past the end, keeps the 200.
        if (from > 0 && from < body.size()) request.status = 206;
      }
      // A 206 leaves the pause pending for the next full reply.
      if (request.status == 200) {
        from = 0;
        pause = pauseAfter_;
        pauseAfter_.reset();
      }
      requests_.push_back(request);
    }
    std::string reply = request.status == 206 ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    reply += "Content-Type: application/octet-stream\r\nConnection: close\r\nAccept-Ranges: bytes\r\n";
    reply += "ETag: " + etag + "\r\n";
    // With 1000 bytes and a start of 400 this reads "bytes 400-999/1000", and the length below is
    // 600.
    if (request.status == 206)
      reply += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" +
               std::to_string(body.size()) + "\r\n";
    // Announces the full remainder even when pausing, so the client keeps waiting for more.
    reply += "Content-Length: " + std::to_string(body.size() - from) + "\r\n\r\n";
    if (sendAll(fd, reply)) {
      // A pause comes only with a 200, where from is 0, so end is never below from.
      const std::size_t end = pause ? std::min(body.size(), *pause) : body.size();
      if (sendAll(fd, body.data() + from, end - from) && pause) holdUntilClosed(fd);
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Done under the lock, so stop() can't shut down a number the system has since given to another
  // socket.
  open_.erase(fd);
  ::close(fd);
}

}  // namespace platform::testing
