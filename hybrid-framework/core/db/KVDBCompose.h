#pragma once
// The pair of a statement and its result set behind one query handle; owns neither.
#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

class KVDBResultSet;
class KVDBStatement;

class KVDBCompose {
 public:
  KVDBCompose() = default;
  KVDBCompose(KVDBResultSet* resultSet, KVDBStatement* statement) : m_pResultSet(resultSet), m_pStatement(statement) {}
  virtual ~KVDBCompose() = default;

  // 1, or 0 (and no change) when either is null.
  KVInt32 Init(KVDBResultSet* resultSet, KVDBStatement* statement) {
    if (!resultSet || !statement) return 0;
    m_pResultSet = resultSet;
    m_pStatement = statement;
    return 1;
  }
  KVDBResultSet* GetResultSet() const { return m_pResultSet; }
  KVDBStatement* GetStatement() const { return m_pStatement; }

 private:
  KVDBResultSet* m_pResultSet = nullptr;
  KVDBStatement* m_pStatement = nullptr;
};

}  // namespace _jq_kv
