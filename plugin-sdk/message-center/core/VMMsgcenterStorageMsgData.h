#pragma once
// The message table of the message store: the pulled messages of every user
// in one table, identifiers and contents scrambled with the store's key,
// flags and times plain. A deleted message keeps its row with the read flag
// "3" so that a later pull does not bring it back; only push-message rows and
// rows older than a time are removed.
//
// Results: 1 for success, 0 for failure. Changes answer 1 when the statement
// ran, also when it touched no row. Queries answer 1 only when a row was
// found; the output is then emptied and receives the rows decoded, newest
// msgTime first where paged; with no row (or a failure) it is left as it was.
//
// Filter rules of the parameters:
//   hostType     "1" appId = appId, "2" appId != appId, other: none
//   protectType  "1" protected rows, "2" rows not protected, other: none
//   isReaded     set: isReaded = value, empty: every row not deleted
//   businessType empty or "0": none, other: businessType = value
//   msgTime      set: msgTime < value (text order), empty: none
// Prefix and keyword matching compare UTF-16 units exactly (VMMsgcenterMatch).
//
// Thread rules: any thread; every operation holds the store's mutex.
#include "hybrid-framework/core/base/KVVector.h"
#include "plugin-sdk/message-center/core/VMMsgcenterRecords.h"
#include "plugin-sdk/message-center/core/VMMsgcenterStorageTable.h"

namespace _jq_vm {

class VMMsgcenterStorageMsgData : public VMMsgcenterStorageTable {
 public:
  explicit VMMsgcenterStorageMsgData(_jq_kv::KVMutex& mutex);

  // Stores the message unless a row with the same pullMessageId and userId
  // exists; then answers 0 with those rows in `existing`. 0 also for an empty
  // pullMessageId or a failed insert (with `existing` left empty).
  _jq_kv::KVInt32 AddMsgData(const tagVMMsgData& record, _jq_kv::KVVector<tagVMMsgData>& existing);
  // Inserts the message as it is.
  _jq_kv::KVInt32 InsertMsgData(const tagVMMsgData& record);

  // msgType "3" only: removes the rows whose pullMessageId begins with "PushMsg".
  _jq_kv::KVInt32 DeletePushMsgDataByMsgType(const tagVMMsgDBOperationParams& params);
  // Removes the user's rows older than msgTime (all of them for an empty msgTime).
  _jq_kv::KVInt32 DeleteMsgDataByMsgTime(const tagVMMsgDBOperationParams& params);
  // Marks deleted: host, protect and business rules, the user's rows.
  _jq_kv::KVInt32 DeleteMsgData(const tagVMMsgDBOperationParams& params);

  // Read rule, protect rule, the user's rows of appId; paged.
  _jq_kv::KVInt32 GetMsgDataByRead(const tagVMMsgDBOperationParams& params, _jq_kv::KVVector<tagVMMsgData>& out);
  // As GetMsgDataByRead, only rows not yet displayed.
  _jq_kv::KVInt32 GetMsgDataByReadStatus(const tagVMMsgDBOperationParams& params,
                                         _jq_kv::KVVector<tagVMMsgData>& out);
  // One row per (businessType, isReaded) group of the user's rows that are
  // neither deleted nor protected (whatever protectType says), host rule;
  // groups with isReaded descending, each group's row count in `counts`.
  _jq_kv::KVInt32 GetMsgDataByHostType(const tagVMMsgDBOperationParams& params, _jq_kv::KVVector<tagVMMsgData>& out,
                                       _jq_kv::KVVector<_jq_kv::KVInt32>& counts);
  // The user's row of that pullMessageId (deleted ones too); 0 when either is empty.
  _jq_kv::KVInt32 GetMsgDataByPullmsgidAndUserId(const tagVMMsgDBOperationParams& params,
                                                 _jq_kv::KVVector<tagVMMsgData>& out);
  // Time, read, host, protect and business rules, the user's rows; paged.
  _jq_kv::KVInt32 GetMsgDataByBusinesstype(const tagVMMsgDBOperationParams& params,
                                           _jq_kv::KVVector<tagVMMsgData>& out);
  // The user's rows not deleted whose msgContent holds the keyword; time and
  // protect rules; paged. 0 for an empty keyword.
  _jq_kv::KVInt32 GetMsgDataByMsgContext(const tagVMMsgDBOperationParams& params,
                                         _jq_kv::KVVector<tagVMMsgData>& out);

  // Gives rows stored without a user id the params' userId; 0 for an empty one.
  _jq_kv::KVInt32 UpdateOldMsgDataUserIdStatus(const tagVMMsgDBOperationParams& params);
  // The user's unread rows of appId older than msgTime become read; 0 for an empty msgTime.
  _jq_kv::KVInt32 UpdateMsgDataReadedStatusByMsgTime(const tagVMMsgDBOperationParams& params);
  // Sets isReaded of the user's message unless it is deleted.
  _jq_kv::KVInt32 UpdateMsgDataReadedStatus(const tagVMMsgDBOperationParams& params);
  // Every row of the user not yet displayed becomes displayed.
  _jq_kv::KVInt32 UpdateMsgDataDisplayedStatusByUserId(const tagVMMsgDBOperationParams& params);
  // Sets isDisplayed of the user's message.
  _jq_kv::KVInt32 UpdateMsgDataDisplayedStatus(const tagVMMsgDBOperationParams& params);

 private:
  void AddHostRule(VMMsgcenterSql& sql, const tagVMMsgDBOperationParams& params) const;
  void AddUserRule(VMMsgcenterSql& sql, const tagVMMsgDBOperationParams& params) const;
  void AddAppRule(VMMsgcenterSql& sql, const tagVMMsgDBOperationParams& params) const;
  // Runs a query of the 18 columns into `out`; with `counts`, the column after them too.
  _jq_kv::KVInt32 QueryMessages(const VMMsgcenterSql& sql, _jq_kv::KVVector<tagVMMsgData>& out,
                                _jq_kv::KVVector<_jq_kv::KVInt32>* counts = nullptr);
  tagVMMsgData ReadMessage(_jq_kv::KVDBQueryHandle row) const;
  // The read rule, protect rule, user and app, paged; only rows not yet displayed when asked.
  _jq_kv::KVInt32 QueryByRead(const tagVMMsgDBOperationParams& params, bool undisplayedOnly,
                              _jq_kv::KVVector<tagVMMsgData>& out);
  _jq_kv::KVInt32 FindMessage(const _jq_kv::KVString& pullMessageId, const _jq_kv::KVString& userId,
                              _jq_kv::KVVector<tagVMMsgData>& out);
};

}  // namespace _jq_vm
