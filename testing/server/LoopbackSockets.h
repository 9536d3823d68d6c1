#pragma once
// Socket helpers of the bare test servers (testing/server): a listening
// socket on 127.0.0.1 and a free port, and writing all of a buffer.
#include <cstddef>
#include <string>

namespace platform::testing {

// A socket listening on 127.0.0.1 with a free port (written to `port`); -1
// when it cannot listen.
int listenOnLoopback(int& port);
// Sends every byte (no SIGPIPE); false when the peer went first.
bool sendAll(int fd, const char* bytes, std::size_t length);
inline bool sendAll(int fd, const std::string& bytes) { return sendAll(fd, bytes.data(), bytes.size()); }

}  // namespace platform::testing
