#pragma once
// Scalar types of the portable core.
#include <cstddef>
#include <cstdint>

namespace _jq_kv {

using KVChar = char16_t;  // one UTF-16 unit; compared as a signed 16-bit value
using KVInt16 = std::int16_t;
using KVInt32 = std::int32_t;
using KVUInt32 = std::uint32_t;
using KVInt64 = std::int64_t;
using KVBool = std::int32_t;   // 1 true, 0 false
using KVHandle = void*;        // a pointer-sized data word

// A waiting time meaning "until it succeeds".
constexpr KVUInt32 KV_INFINITE = 0xFFFFFFFFu;

}  // namespace _jq_kv
