#pragma once
// The records of the message store: one stored message, the parameters of
// every query and change of the message table, and one pull-time row. Plain
// values of texts; a field that is not set is the empty text.
#include "hybrid-framework/core/base/KVString.h"

namespace _jq_vm {

// One message, its fields named and ordered as the message table's columns.
struct tagVMMsgData {
  _jq_kv::KVString pullMessageId;
  _jq_kv::KVString isDisplayed;
  _jq_kv::KVString isReaded;
  _jq_kv::KVString actionType;
  _jq_kv::KVString actionValue;
  _jq_kv::KVString msgContent;
  _jq_kv::KVString appId;
  _jq_kv::KVString businessType;
  _jq_kv::KVString msgType;
  _jq_kv::KVString imgUrl;
  _jq_kv::KVString tag;
  _jq_kv::KVString msgTitle;
  _jq_kv::KVString msgTime;
  _jq_kv::KVString userType;
  _jq_kv::KVString userId;
  _jq_kv::KVString businessTypeTxt;
  _jq_kv::KVString exParams;
  _jq_kv::KVString isProtected;
};

// What a query or change of the message table matches or sets. Which fields an
// operation reads is said at the operation; `offset` and `limit` page a query.
struct tagVMMsgDBOperationParams {
  _jq_kv::KVString userId;
  _jq_kv::KVString vorbId;
  _jq_kv::KVString appId;
  _jq_kv::KVString pullMessageId;
  _jq_kv::KVString hostType;
  _jq_kv::KVString businessType;
  _jq_kv::KVString protectType;
  _jq_kv::KVString msgTime;
  _jq_kv::KVString keyword;
  _jq_kv::KVString pullMsgType;
  _jq_kv::KVString msgType;
  _jq_kv::KVString isReaded;
  _jq_kv::KVString isDisplayed;
  _jq_kv::KVInt32 offset = 0;
  _jq_kv::KVInt32 limit = 0;
};

// One row of the pull-time table.
struct tagVMMsgPullTimeData {
  _jq_kv::KVString vorbId;
  _jq_kv::KVString pullMsgTime;
  _jq_kv::KVString pullMsgType;
};

}  // namespace _jq_vm
