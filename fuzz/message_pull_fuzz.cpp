// A message pull reply as the message center core reads it (cJSON): the
// envelope, the identity and the page's messages.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "plugin-sdk/message-center/core/VMMsgcenterNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
  _jq_kv::KVVector<_jq_vm::tagVMMsgData> messages;
  (void)_jq_vm::VMMsgcenterNetwork::ParseJson(reinterpret_cast<const char*>(data), static_cast<_jq_kv::KVInt32>(size), messages);
  return 0;
}
