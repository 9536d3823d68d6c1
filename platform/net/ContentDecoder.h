#pragma once
// Internal to platform/net: decodes a gzip or deflate body as it arrives
// (zlib), handing the decoded bytes on in pieces of at most 64 KiB, so a small
// compressed body that decodes to gigabytes is stopped by whoever takes the
// pieces. A body whose compressed stream does not end, or that is not what
// its encoding says, is an error; bytes after its end are ignored. One
// transfer, one thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform::net::detail {

class ContentDecoder {
 public:
  // Answers false to stop decoding (the transfer then stops).
  using Sink = std::function<bool(const char* bytes, std::size_t length)>;
  enum class Result { Ok, Stopped, Corrupt };

  // A decoder for the Content-Encoding value ("gzip", "x-gzip", "deflate";
  // any case); nullptr for anything else, whose bytes pass unchanged.
  static std::unique_ptr<ContentDecoder> forEncoding(const std::string& contentEncoding);
  ~ContentDecoder();
  ContentDecoder(const ContentDecoder&) = delete;
  ContentDecoder& operator=(const ContentDecoder&) = delete;

  Result feed(const char* bytes, std::size_t length, const Sink& sink);
  // Whether bytes arrived and the compressed stream reached its end.
  bool fed() const { return fed_; }
  bool ended() const { return ended_; }

 private:
  explicit ContentDecoder(bool deflate);
  bool start(bool raw);
  struct State;
  std::unique_ptr<State> state_;
  bool deflate_ = false;
  bool fed_ = false;
  bool ended_ = false;
  bool producedAny_ = false;
};

}  // namespace platform::net::detail
