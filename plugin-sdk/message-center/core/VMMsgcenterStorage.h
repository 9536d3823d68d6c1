#pragma once
// The message store's database owner: opens the file
// <dbDirectory><dbName>.sqlite (a UTF-16 database with the framework's version
// table at version 0), holds the message table (named dbName) and the
// pull-time table (dbName + "_pulltime"), registers the store's match
// functions on the connection, and provides the scramble that every stored
// identifier and content passes through.
//
// The scramble maps each UTF-16 unit c to ((c XOR k) + 32) mod 65536, k the
// key's first unit; nothing is doubled or dropped, so the stored text has as
// many units as the value, and a scrambled prefix or substring is the scramble
// of the plain one. `decrypt` is its exact inverse. Values are bound, never
// quoted, so apostrophes are not doubled.
//
// The storage reaches its tables through GetMsgData and GetMsgPullTime (the
// store forwards its operations to them) instead of repeating every table
// operation here.
//
// Thread rules: Init, Open, Close and Release run before and after other
// threads use the store; the tables and these share one recursive mutex.
// Failures are 0 results; nothing throws.
#include "hybrid-framework/core/base/KVMutex.h"
#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/db/KVDBInterface.h"
#include "plugin-sdk/message-center/core/VMMsgcenterStorageMsgData.h"
#include "plugin-sdk/message-center/core/VMMsgcenterStorageMsgPullTime.h"

namespace _jq_vm {

class VMMsgcenterStorage {
 public:
  // The fixed addend of the scramble.
  static constexpr _jq_kv::KVChar kScrambleAddend = 32;

  VMMsgcenterStorage();
  virtual ~VMMsgcenterStorage();
  VMMsgcenterStorage(const VMMsgcenterStorage&) = delete;
  VMMsgcenterStorage& operator=(const VMMsgcenterStorage&) = delete;

  // 0 when any of the three is empty or the database or a table cannot be
  // opened or made (then no database is held); 1 when both tables are ready.
  _jq_kv::KVInt32 Init(const _jq_kv::KVString& dbDirectory, const _jq_kv::KVString& dbName,
                       const _jq_kv::KVString& key);
  // 1 at once while a database is held; else creates or opens the file at
  // version 0 and registers the match functions; 1 when all succeeded.
  _jq_kv::KVInt32 Open(const _jq_kv::KVString& dbDirectory, const _jq_kv::KVString& fileName);
  // Commits an open transaction and releases the database.
  void Close();
  // Unbinds both tables, then Close; 0.
  _jq_kv::KVInt32 Release();

  // In place; an empty text or key leaves the text unchanged.
  static _jq_kv::KVString& encrypt(_jq_kv::KVString& text, const _jq_kv::KVString& key);
  static _jq_kv::KVString& decrypt(_jq_kv::KVString& text, const _jq_kv::KVString& key);

  VMMsgcenterStorageMsgData& GetMsgData() { return m_msgData; }
  VMMsgcenterStorageMsgPullTime& GetMsgPullTime() { return m_msgPullTime; }
  _jq_kv::KVDBHandle GetDataBase() const { return m_hDataBase; }

 private:
  _jq_kv::KVMutex m_mutex{_jq_kv::KVMutex::KV_MUTEX_RECURSIVE};
  _jq_kv::KVString m_strDbDirectory;
  _jq_kv::KVString m_strDbFileName;
  VMMsgcenterStorageMsgData m_msgData;
  VMMsgcenterStorageMsgPullTime m_msgPullTime;
  _jq_kv::KVDBHandle m_hDataBase = nullptr;
};

}  // namespace _jq_vm
