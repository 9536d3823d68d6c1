// Compressed reply bodies (gzip and deflate) as servers send them, fed in
// pieces of the sizes the input's first byte picks.
#include <cstddef>
#include <cstdint>

#include "platform/net/ContentDecoder.h"

using platform::net::detail::ContentDecoder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  for (const char* encoding : {"gzip", "deflate"}) {
    auto decoder = ContentDecoder::forEncoding(encoding);
    std::size_t decoded = 0;
    // Decoded bytes are counted, not kept; a bomb is stopped at 16 MiB as a body limit would.
    auto sink = [&](const char*, std::size_t n) { return (decoded += n) <= (16u << 20); };
    for (std::size_t at = 1; at < size; at += piece) {
      const std::size_t n = at + piece <= size ? piece : size - at;
      if (decoder->feed(reinterpret_cast<const char*>(data) + at, n, sink) != ContentDecoder::Result::Ok) break;
    }
    (void)decoder->ended();
  }
  return 0;
}
