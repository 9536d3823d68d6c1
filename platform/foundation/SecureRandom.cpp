#include "platform/foundation/SecureRandom.h"

#include <openssl/rand.h>

#include <cstdlib>
#include <mutex>

#include "platform/foundation/ProcessServices.h"

namespace platform {
namespace {

struct Injected {
  std::mutex mutex;
  SecureRandom::Source source;
};

Injected& injected() {
  static Injected* i = [] {
    auto* made = new Injected();
    ProcessServices::add([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->source = nullptr;
    });
    return made;
  }();
  return *i;
}

SecureRandom::Source currentSource() {
  auto& i = injected();
  std::lock_guard<std::mutex> lock(i.mutex);
  return i.source;
}

std::uint32_t generated() {
  std::uint32_t value = 0;
  // The generator failing is not something to go on from: a predictable
  // draw would be worse than stopping.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) std::abort();
  return value;
}

}  // namespace

std::uint32_t SecureRandom::random() {
  if (auto source = currentSource()) return source(0);
  return generated();
}

std::uint32_t SecureRandom::uniform(std::uint32_t upperBound) {
  if (auto source = currentSource()) return upperBound < 2 ? 0 : source(upperBound) % upperBound;
  if (upperBound < 2) return 0;
  // Draws below 2^32 mod upperBound are thrown away, so every residue is equally likely.
  const std::uint32_t floor = static_cast<std::uint32_t>(-upperBound) % upperBound;
  for (;;) {
    const std::uint32_t r = generated();
    if (r >= floor) return r % upperBound;
  }
}

void SecureRandom::setSource(Source source) {
  auto& i = injected();
  std::lock_guard<std::mutex> lock(i.mutex);
  i.source = std::move(source);
}

}  // namespace platform
