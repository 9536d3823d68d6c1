#pragma once
// The platform's cryptographic random source (arc4random and
// arc4random_uniform): OpenSSL's generator. The process may put a source of
// its own in its place to choose the draws (a replay); a start-over of the
// process's services restores the real one.
// Thread-safe.
#include <cstdint>
#include <functional>

namespace platform {

class SecureRandom {
 public:
  // A uniformly distributed 32-bit number.
  static std::uint32_t random();
  // A number uniformly in [0, upperBound), without modulo bias; 0 for a bound of 0 or 1.
  static std::uint32_t uniform(std::uint32_t upperBound);

  // `source(upperBound)` answers every uniform draw (and random() with a
  // bound of 0); an empty source restores the generator.
  using Source = std::function<std::uint32_t(std::uint32_t upperBound)>;
  static void setSource(Source source);
};

}  // namespace platform
