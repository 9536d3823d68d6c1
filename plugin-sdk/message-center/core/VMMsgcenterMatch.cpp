#include "plugin-sdk/message-center/core/VMMsgcenterMatch.h"

#include <string_view>

using namespace _jq_kv;

namespace _jq_vm {
namespace {

std::u16string_view view(const KVChar* units, KVInt32 length) {
  return units && length > 0 ? std::u16string_view(units, static_cast<std::size_t>(length)) : std::u16string_view();
}

}  // namespace

KVInt32 VMMsgcenterMatch::Register(KVDBHandle database) {
  return KVDBCreateFunction(database, kContains, 2, ContainsFunction) == 1 &&
                 KVDBCreateFunction(database, kHasPrefix, 2, HasPrefixFunction) == 1
             ? 1
             : 0;
}

KVInt32 VMMsgcenterMatch::Contains(const KVChar* text, KVInt32 textLength, const KVChar* part, KVInt32 partLength) {
  return view(text, textLength).find(view(part, partLength)) != std::u16string_view::npos ? 1 : 0;
}

KVInt32 VMMsgcenterMatch::HasPrefix(const KVChar* text, KVInt32 textLength, const KVChar* prefix,
                                    KVInt32 prefixLength) {
  return view(text, textLength).starts_with(view(prefix, prefixLength)) ? 1 : 0;
}

KVInt32 VMMsgcenterMatch::ContainsFunction(KVInt32 argCount, const KVChar* const* texts, const KVInt32* lengths) {
  return argCount == 2 ? Contains(texts[0], lengths[0], texts[1], lengths[1]) : 0;
}

KVInt32 VMMsgcenterMatch::HasPrefixFunction(KVInt32 argCount, const KVChar* const* texts, const KVInt32* lengths) {
  return argCount == 2 ? HasPrefix(texts[0], lengths[0], texts[1], lengths[1]) : 0;
}

}  // namespace _jq_vm
