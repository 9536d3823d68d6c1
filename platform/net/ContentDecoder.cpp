#include "platform/net/ContentDecoder.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "platform/foundation/Text.h"

namespace platform::net::detail {

struct ContentDecoder::State {
  z_stream stream{};
  bool open = false;
  std::vector<unsigned char> out = std::vector<unsigned char>(64 * 1024);
  ~State() {
    if (open) inflateEnd(&stream);
  }
};

std::unique_ptr<ContentDecoder> ContentDecoder::forEncoding(const std::string& contentEncoding) {
  const std::string encoding = text::toLowerAscii(text::trim(contentEncoding));
  if (encoding == "gzip" || encoding == "x-gzip") return std::unique_ptr<ContentDecoder>(new ContentDecoder(false));
  if (encoding == "deflate") return std::unique_ptr<ContentDecoder>(new ContentDecoder(true));
  return nullptr;
}

ContentDecoder::ContentDecoder(bool deflate) : state_(std::make_unique<State>()), deflate_(deflate) {}

ContentDecoder::~ContentDecoder() = default;

bool ContentDecoder::start(bool raw) {
  if (state_->open) inflateEnd(&state_->stream);
  state_->stream = z_stream{};
  // gzip: a gzip wrapper (or, as some servers send, a zlib one); deflate: a
  // zlib stream, or the raw deflate some servers send instead.
  const int windowBits = raw ? -MAX_WBITS : deflate_ ? MAX_WBITS : MAX_WBITS + 32;
  state_->open = inflateInit2(&state_->stream, windowBits) == Z_OK;
  return state_->open;
}

ContentDecoder::Result ContentDecoder::feed(const char* bytes, std::size_t length, const Sink& sink) {
  if (length == 0) return Result::Ok;
  if (!fed_ && !start(false)) return Result::Corrupt;
  const bool first = !fed_;
  fed_ = true;
  if (ended_) return Result::Ok;  // bytes after the end of the stream are ignored
  z_stream& z = state_->stream;
  std::vector<unsigned char> input(bytes, bytes + length);  // kept in case a deflate body is raw
  z.next_in = input.data();
  z.avail_in = static_cast<uInt>(input.size());
  while (z.avail_in > 0 && !ended_) {
    z.next_out = state_->out.data();
    z.avail_out = static_cast<uInt>(state_->out.size());
    const int status = inflate(&z, Z_NO_FLUSH);
    const std::size_t produced = state_->out.size() - z.avail_out;
    if (status == Z_DATA_ERROR && deflate_ && first && !producedAny_) {
      // Not a zlib stream: try raw deflate once, from the start.
      if (!start(true)) return Result::Corrupt;
      deflate_ = false;
      z.next_in = input.data();
      z.avail_in = static_cast<uInt>(input.size());
      continue;
    }
    if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && produced > 0)) return Result::Corrupt;
    if (produced > 0) {
      producedAny_ = true;
      if (!sink(reinterpret_cast<const char*>(state_->out.data()), produced)) return Result::Stopped;
    }
    if (status == Z_STREAM_END) ended_ = true;
  }
  return Result::Ok;
}

}  // namespace platform::net::detail
