// The portable core's conversions between GBK, UTF-8 and UTF-16LE, with
// output buffers of every size from none to ample.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "hybrid-framework/core/base/KVCharCode.h"
#include "hybrid-framework/core/base/KVString.h"

using _jq_kv::KVChar;
using _jq_kv::KVCharCode;
using _jq_kv::KVInt32;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  const auto bytes = static_cast<KVInt32>(size);
  // The first byte picks an output size, so that short buffers are tried too.
  const KVInt32 room = size == 0 ? 0 : static_cast<KVInt32>(data[0]) * 4;

  std::vector<KVChar> units(static_cast<std::size_t>(room) + 1);
  (void)KVCharCode::GBKToUnicode(text, bytes, units.data(), room);
  (void)KVCharCode::Utf8ToUnicode(text, bytes, units.data(), room);
  (void)KVCharCode::GBKToUnicode(text, bytes, nullptr, 0);

  std::vector<KVChar> input(size / sizeof(KVChar));
  if (!input.empty()) std::memcpy(input.data(), data, input.size() * sizeof(KVChar));
  std::vector<char> out(static_cast<std::size_t>(room) + 1);
  (void)KVCharCode::UnicodeToUtf8(input.data(), static_cast<KVInt32>(input.size()), out.data(), room);
  (void)KVCharCode::UnicodeToGBK(input.data(), static_cast<KVInt32>(input.size()), out.data(), room);
  (void)KVCharCode::CharsetConvert("GBK", "UTF-16LE", text, bytes, out.data(), room);
  (void)KVCharCode::CharsetConvert("UTF-16LE", "UTF-8", text, bytes, out.data(), room);

  auto string = _jq_kv::KVString::FromUtf8(std::string_view(text, size));
  (void)string.ToGBK();
  (void)string.ToUtf8();
  return 0;
}
