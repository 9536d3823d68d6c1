/*
 * Opens the loopback listening sockets for the test servers and writes whole buffers to their
 * connections.
 */
#include "testing/server/LoopbackSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::testing {

int listenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  // sin_port stays 0, which makes bind choose a free port; getsockname then reads back which one.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(fd);
    // port is left untouched on failure.
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool sendAll(int fd, const char* bytes, std::size_t length) {
  std::size_t sent = 0;
  // One send may take just part of the data, so the loop goes on from the first unsent byte.
  while (sent < length) {
    const ssize_t n = ::send(fd, bytes + sent, length - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform::testing
