#include "push/device/KDDeviceFunctions.h"

#include <openssl/rand.h>

#include <mutex>

#include "platform/foundation/ProcessServices.h"
#include "push/device/KDDevice.h"
#include "push/log/KDLog.h"

namespace {

constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXZY0123456789";

struct Source {
  std::mutex mutex;
  std::function<std::uint32_t()> draw;
};

Source& source() {
  static Source* s = [] {
    auto* made = new Source();
    platform::ProcessServices::add([] { SetRandomSource(nullptr); });
    return made;
  }();
  return *s;
}

std::uint32_t strongRandom() {
  std::uint32_t value = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) {
    // Not expected on Linux; the draw then is 0 (callers needing distinct
    // keys check for collisions anyway).
    KD_WARN("the random generator failed");
  }
  return value;
}

}  // namespace

std::optional<std::string> ConvertToHexToken(const std::optional<platform::Data>& token) {
  if (!token) return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(token->size() * 2);
  for (std::uint8_t byte : *token) {
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0f]);
  }
  return out;
}

std::string GetRandomStringOfLength(std::size_t length) {
  constexpr std::uint64_t kRange = std::uint64_t{1} << 32;
  constexpr std::uint64_t kLimit = kRange - kRange % kAlphabet.size();  // draws at or past it are drawn again
  Source& s = source();
  std::function<std::uint32_t()> draw;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    draw = s.draw;
  }
  std::string out;
  out.reserve(length);
  while (out.size() < length) {
    std::uint32_t r = draw ? draw() : strongRandom();
    if (r >= kLimit) continue;
    out.push_back(kAlphabet[r % kAlphabet.size()]);
  }
  return out;
}

void SetRandomSource(std::function<std::uint32_t()> draw) {
  Source& s = source();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.draw = std::move(draw);
}

bool ShouldRegisterKDrop() {
  if (KDDevice::made() == "iPhone Simulator") {
    KD_WARN("模拟器无法实现Push推送,请使用真机运行！！！");
    return false;
  }
  return true;
}
