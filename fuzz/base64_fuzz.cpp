// The lenient Base64 decoder (white space and "=" skipped anywhere).
#include <cstddef>
#include <cstdint>
#include <string>

#include "hybrid-framework/crypto/KVCrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto bytes = KVCrypt::Decode_base64_NSStringToNSData(text)) {
    // Whatever decodes encodes and decodes back to the same bytes.
    auto again = KVCrypt::Decode_base64_NSStringToNSData(KVCrypt::Encode_base64_NSDataToNSString(*bytes));
    if (!again || *again != *bytes) __builtin_trap();
  }
  (void)KVCrypt::Decode_base64_NSStringToNSString(text);
  return 0;
}
