#pragma once
// Socket helpers of the bare test servers (testing/server): a listening
// socket on 127.0.0.1 and a free port, writing all of a buffer, and reading
// a request's head.
#include <cstddef>
#include <string>

namespace standin {

// A socket listening on 127.0.0.1 with a free port (written to `port`); -1
// when it cannot listen.
int listenOnLoopback(int& port);
// Sends every byte (no SIGPIPE); false when the peer went first.
bool sendAll(int fd, const char* bytes, std::size_t length);
inline bool sendAll(int fd, const std::string& bytes) { return sendAll(fd, bytes.data(), bytes.size()); }
// Reads from the socket into `buffer` (what came before on the connection)
// until it holds a whole request head, and takes the head out of it: the head
// without its blank line, or "" when the connection ended first or the
// buffer passed `limit` bytes without one.
std::string readHead(int fd, std::string& buffer, std::size_t limit = std::string::npos);
// The value of a field of a request head, trimmed; "" when it has none.
std::string headerValue(const std::string& head, const std::string& name);

}  // namespace standin
