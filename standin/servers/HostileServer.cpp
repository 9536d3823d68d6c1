#include "standin/servers/HostileServer.h"

#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "platform/foundation/Text.h"
#include "standin/servers/LoopbackSockets.h"

namespace standin {
using namespace ::platform;
namespace {

struct Request {
  std::string path;
  std::map<std::string, std::string> query;
  std::uint64_t number(const std::string& name, std::uint64_t fallback) const {
    auto it = query.find(name);
    return it == query.end() ? fallback : std::strtoull(it->second.c_str(), nullptr, 10);
  }
};

// Reads the request head; nothing when the connection ended first.
std::optional<Request> readRequest(int fd) {
  std::string buffer;
  const std::string head = readHead(fd, buffer, 65536);
  if (head.empty()) return std::nullopt;
  const std::string line = head.substr(0, head.find("\r\n"));
  auto parts = text::split(line, " ");
  if (parts.size() < 2) return std::nullopt;
  Request request;
  const std::string target = parts[1];
  const auto question = target.find('?');
  request.path = target.substr(0, question);
  if (question != std::string::npos) {
    for (const auto& item : text::split(target.substr(question + 1), "&")) {
      const auto equals = item.find('=');
      if (equals != std::string::npos) request.query[item.substr(0, equals)] = item.substr(equals + 1);
    }
  }
  return request;
}

std::string gzip(const std::string& input, std::uint64_t zeros) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY);
  std::string out;
  std::vector<unsigned char> buffer(1 << 16);
  auto pump = [&](const unsigned char* data, std::size_t length, int flush) {
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = static_cast<uInt>(length);
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, flush);
      out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  pump(reinterpret_cast<const unsigned char*>(input.data()), input.size(), Z_NO_FLUSH);
  const std::vector<unsigned char> block(1 << 20, 0);
  while (zeros > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(zeros, block.size()));
    pump(block.data(), n, Z_NO_FLUSH);
    zeros -= n;
  }
  pump(nullptr, 0, Z_FINISH);
  deflateEnd(&z);
  return out;
}

}  // namespace

std::string HostileServer::gzipCutText() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of a body that breaks off\n";
  return text;
}

HostileServer::HostileServer() : bare_([this](int fd) { serve(fd); }) {}

std::unique_ptr<HostileServer> HostileServer::start() {
  std::unique_ptr<HostileServer> server(new HostileServer());
  if (!server->bare_.start()) return nullptr;
  return server;
}

HostileServer::~HostileServer() { stop(); }

std::string HostileServer::url(const std::string& pathAndQuery) const { return bare_.url(pathAndQuery); }

void HostileServer::stop() { bare_.stop(); }

bool HostileServer::send(int fd, const char* bytes, std::size_t length) {
  return !bare_.stopping() && sendAll(fd, bytes, length);
}

void HostileServer::serve(int fd) {
  auto request = readRequest(fd);
  if (request) {
    ++requests_;
    auto head = [&](const std::string& fields) {
      const std::string text = "HTTP/1.1 200 OK\r\nConnection: close\r\n" + fields + "\r\n";
      return send(fd, text.data(), text.size());
    };
    auto body = [&](const char* bytes, std::size_t length) {
      if (!send(fd, bytes, length)) return false;
      bytesSent_ += length;
      return true;
    };
    if (request->path == "/drip") {
      const double every = static_cast<double>(request->number("every_ms", 50)) / 1000.0;
      std::uint64_t left = request->number("bytes", 400);
      if (head("Content-Type: text/plain\r\n")) {
        while (left-- > 0 && body("x", 1) && bare_.pause(every)) {
        }
      }
    } else if (request->path == "/endless") {
      std::uint64_t left = request->number("bytes", 10ULL * 1000 * 1000 * 1000);
      const bool announce = request->number("announce", 0) == 1;
      const std::string length = announce ? "Content-Length: " + std::to_string(left) + "\r\n" : std::string();
      if (head("Content-Type: application/octet-stream\r\n" + length)) {
        const std::vector<char> block(1 << 16, 0);
        while (left > 0) {
          const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
          if (!body(block.data(), n)) break;
          left -= n;
        }
      }
    } else if (request->path == "/gzip-bomb") {
      const std::string bytes = gzip("", request->number("bytes", 256ULL << 20));
      if (head("Content-Type: application/octet-stream\r\nContent-Encoding: gzip\r\nContent-Length: " +
               std::to_string(bytes.size()) + "\r\n"))
        body(bytes.data(), bytes.size());
    } else if (request->path == "/gzip-cut") {
      std::string bytes = gzip(gzipCutText(), 0);
      bytes.resize(std::min<std::size_t>(bytes.size(), request->number("keep", bytes.size() / 2)));
      if (head("Content-Type: text/plain\r\nContent-Encoding: gzip\r\nContent-Length: " +
               std::to_string(bytes.size()) + "\r\n"))
        body(bytes.data(), bytes.size());
    } else {
      const std::string text = "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
      send(fd, text.data(), text.size());
    }
  }
}

}  // namespace standin
