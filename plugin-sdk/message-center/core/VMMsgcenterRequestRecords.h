#pragma once
// The records of a message pull: what the SDK fills for a request (its app,
// device and login values and the window starts of a first page), and the
// model, windows and page numbers of one page. Fields left empty go out as
// empty form values.
#include "hybrid-framework/core/base/KVString.h"

namespace _jq_vm {

struct tagVMMsgRequestParams {
  _jq_kv::KVString appId;
  _jq_kv::KVString userId;  // never filled
  _jq_kv::KVString deviceId;
  _jq_kv::KVString deviceType;
  _jq_kv::KVString osVersion;
  _jq_kv::KVString appVersion;
  _jq_kv::KVString sdkVersion;
  _jq_kv::KVString signature;     // sign ticket of this request
  _jq_kv::KVString ssoTicket;
  _jq_kv::KVString accessTicket;  // from the previous pull
  _jq_kv::KVString timestamp;     // milliseconds the signatures were made with
  _jq_kv::KVString token;         // never filled
  _jq_kv::KVString mcSign;
  _jq_kv::KVString mcSecret;      // from the previous pull
  _jq_kv::KVString url;
  _jq_kv::KVString pushAppId;
  _jq_kv::KVString isH5;          // never filled
  _jq_kv::KVString vorbId;        // the account; may be empty
  _jq_kv::KVString privateStartTime;  // "yyyyMMddHHmmss", the newer bound
  _jq_kv::KVString publicStartTime;
};

// Model: "1" public only, "2" private only, "3" both, "4" protected private only.
struct tagVMMsgNextRequestParams {
  _jq_kv::KVString model;
  _jq_kv::KVString privateStartTime;
  _jq_kv::KVString publicStartTime;
  _jq_kv::KVString privateEndTime;  // the older bound
  _jq_kv::KVString publicEndTime;
  _jq_kv::KVString privatePageNum;
  _jq_kv::KVString publicPageNum;
};

}  // namespace _jq_vm
