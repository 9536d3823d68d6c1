/*
 * Blocking socket calls and a small parser for servers that handle HTTP by hand. A caller accepts
 * on the listening descriptor itself, keeps one buffer per connection for readHead, looks up
 * fields in the returned head with headerValue and replies through sendAll.
 */
#include "standin/servers/LoopbackSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/foundation/Text.h"

namespace standin {
using namespace ::platform;

int listenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The zeroed address asks for port 0, so bind picks a free port and getsockname reads back which
  // one.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool sendAll(int fd, const char* bytes, std::size_t length) {
  std::size_t sent = 0;
  while (sent < length) {
    const ssize_t n = ::send(fd, bytes + sent, length - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string readHead(int fd, std::string& buffer, std::size_t limit) {
  char chunk[4096];
  std::size_t end;
  while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
    if (buffer.size() > limit) return "";
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return "";
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  std::string head = buffer.substr(0, end);
  // Bytes past the blank line stay for the caller: a head followed by "abc" leaves "abc", the
  // start of a body or of the next request.
  buffer.erase(0, end + 4);
  return head;
}

std::string headerValue(const std::string& head, const std::string& name) {
  for (const auto& line : text::split(head, "\r\n")) {
    auto colon = line.find(':');
    if (colon != std::string::npos && text::equalsIgnoreCase(text::trim(line.substr(0, colon)), name))
      return text::trim(line.substr(colon + 1));
  }
  return "";
}

}  // namespace standin
