/*
 * Answers each connection with one HTTP reply built from a file held in memory, either whole or
 * from a requested offset on. start() opens the listening socket, and the bare server then calls
 * serve() with each connection's descriptor. Setters and connection threads share the file, the
 * pending pause and the request log under one mutex. serve() copies what it needs under that lock
 * and sends after releasing it, so a held connection never blocks the setters.
 */
#include "standin/servers/PausingDownloadServer.h"

#include <poll.h>
#include <sys/socket.h>

#include <cstdlib>

#include "platform/foundation/Text.h"
#include "standin/servers/LoopbackSockets.h"

namespace standin {
using namespace ::platform;
namespace {

// Waits until the peer closes the connection (or the server shuts it down).
void holdUntilClosed(int fd) {
  char chunk[256];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0) continue;
    // Zero means the peer closed and a negative result means the socket failed; bytes that still
    // arrive are discarded and the wait goes on.
    if (::recv(fd, chunk, sizeof chunk, 0) <= 0) return;
  }
}

}  // namespace

PausingDownloadServer::PausingDownloadServer() : bare_([this](int fd) { serve(fd); }) {}

std::unique_ptr<PausingDownloadServer> PausingDownloadServer::start() {
  std::unique_ptr<PausingDownloadServer> server(new PausingDownloadServer());
  if (!server->bare_.start()) return nullptr;
  return server;
}

PausingDownloadServer::~PausingDownloadServer() { stop(); }

void PausingDownloadServer::setFile(std::string body, std::string etag) {
  std::lock_guard<std::mutex> lock(mutex_);
  body_ = std::move(body);
  etag_ = std::move(etag);
}

void PausingDownloadServer::pauseNextAfter(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  pauseAfter_ = bytes;
}

std::string PausingDownloadServer::url(const std::string& path) const { return bare_.url(path); }

std::vector<PausingDownloadServer::Request> PausingDownloadServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void PausingDownloadServer::stop() { bare_.stop(); }

void PausingDownloadServer::serve(int fd) {
  std::string buffer;
  const std::string head = readHead(fd, buffer);
  // A connection that yields no request head gets no reply and leaves no entry in the log.
  if (!head.empty()) {
    Request request{headerValue(head, "Range"), headerValue(head, "If-Range"), 200};
    std::string body, etag;
    std::optional<std::size_t> pause;
    std::size_t from = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      body = body_;
      etag = etag_;
      if (text::hasPrefix(request.range, "bytes=") && (request.ifRange.empty() || request.ifRange == etag)) {
        from = std::strtoull(request.range.c_str() + 6, nullptr, 10);
        // Offset 0, or one at or past the end, keeps status 200. With a 10-byte file, "bytes=4-"
        // gives 206, while "bytes=0-" and "bytes=10-" give the whole file.
        if (from > 0 && from < body.size()) request.status = 206;
      }
      if (request.status == 200) {
        from = 0;
        pause = pauseAfter_;
        // The pause is used up by one whole-file reply; a 206 leaves it pending for a later 200.
        pauseAfter_.reset();
      }
      requests_.push_back(request);
    }
    std::string reply = request.status == 206 ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    reply += "Content-Type: application/octet-stream\r\nConnection: close\r\nAccept-Ranges: bytes\r\n";
    reply += "ETag: " + etag + "\r\n";
    // Offset 4 of 10 bytes gives "bytes 4-9/10" and a Content-Length of 6.
    if (request.status == 206)
      reply += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" +
               std::to_string(body.size()) + "\r\n";
    reply += "Content-Length: " + std::to_string(body.size() - from) + "\r\n\r\n";
    if (sendAll(fd, reply)) {
      // Content-Length above still states the full size, so a client that gets only these bytes
      // knows the body is incomplete. A pause beyond the file's size is cut to that size.
      const std::size_t end = pause ? std::min(body.size(), *pause) : body.size();
      if (sendAll(fd, body.data() + from, end - from) && pause) holdUntilClosed(fd);
    }
  }
}

}  // namespace standin
