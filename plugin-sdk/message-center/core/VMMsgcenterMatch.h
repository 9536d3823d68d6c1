#pragma once
// The text matching of the message store, as SQL functions registered on the
// store's connection: "vm_contains(text, part)" and "vm_hasprefix(text, prefix)"
// answer 1 or 0 by comparing UTF-16 units exactly. Stored texts are scrambled
// unit by unit, so a scrambled "%" or "_" is an ordinary unit here, and no
// case folding applies (LIKE would treat them as wildcards and fold case).
#include "hybrid-framework/core/base/KVTypes.h"
#include "hybrid-framework/core/db/KVDBInterface.h"

namespace _jq_vm {

class VMMsgcenterMatch {
 public:
  static constexpr const char* kContains = "vm_contains";
  static constexpr const char* kHasPrefix = "vm_hasprefix";

  // Registers both functions on the database's connection; 1 when both are.
  static _jq_kv::KVInt32 Register(_jq_kv::KVDBHandle database);

  // 1 when `part` occurs in `text` (an empty part occurs in every text).
  static _jq_kv::KVInt32 Contains(const _jq_kv::KVChar* text, _jq_kv::KVInt32 textLength,
                                  const _jq_kv::KVChar* part, _jq_kv::KVInt32 partLength);
  // 1 when `text` begins with `prefix`.
  static _jq_kv::KVInt32 HasPrefix(const _jq_kv::KVChar* text, _jq_kv::KVInt32 textLength,
                                   const _jq_kv::KVChar* prefix, _jq_kv::KVInt32 prefixLength);

  // The two as SQL functions of two arguments (see KVDBTextFunction).
  static _jq_kv::KVInt32 ContainsFunction(_jq_kv::KVInt32 argCount, const _jq_kv::KVChar* const* texts,
                                          const _jq_kv::KVInt32* lengths);
  static _jq_kv::KVInt32 HasPrefixFunction(_jq_kv::KVInt32 argCount, const _jq_kv::KVChar* const* texts,
                                           const _jq_kv::KVInt32* lengths);
};

}  // namespace _jq_vm
