#pragma once
// One statement of the message store: SQL text with "?" placeholders and the
// texts bound to them, in order. Only names, fixed flag literals and integers
// are written into the text; every value goes in through Bound.
#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/base/KVVector.h"

namespace _jq_vm {

class VMMsgcenterSql {
 public:
  explicit VMMsgcenterSql(const _jq_kv::KVString& start) : m_strText(start) {}

  // Appends SQL text written in the code (ASCII).
  VMMsgcenterSql& Text(const char* sql) {
    m_strText += sql;
    return *this;
  }
  VMMsgcenterSql& Text(const _jq_kv::KVString& sql) {
    m_strText += sql;
    return *this;
  }
  // Appends SQL text holding one "?" and the value bound to it.
  VMMsgcenterSql& Bound(const char* sql, const _jq_kv::KVString& value) {
    m_strText += sql;
    m_values.Add(value);
    return *this;
  }
  // Appends an integer as SQL text.
  VMMsgcenterSql& Integer(_jq_kv::KVInt32 value) {
    _jq_kv::KVString number;
    number.FormatUnits(u"%d", value);
    m_strText += number;
    return *this;
  }

  const _jq_kv::KVString& GetText() const { return m_strText; }
  const _jq_kv::KVVector<_jq_kv::KVString>& GetValues() const { return m_values; }

 private:
  _jq_kv::KVString m_strText;
  _jq_kv::KVVector<_jq_kv::KVString> m_values;
};

}  // namespace _jq_vm
