#pragma once
// The portable core's side of the message pull: turns a pull request into a
// form POST of 25 fields (10 s, no retry) through KVNetwork, decodes the
// JSON reply, stores the new messages and pull times through VMMsgcenter, keeps
// the identity the reply carried, and reports the outcome on
// KVMessageObservable:
//   0x2001 value 2   rows stored before the user id was known got the reply's
//   0x2002 value 1   a first page was stored
//   0x2003 value 1   a later page was stored, with the pull times it had to write
//   0x2002 value -1  any failure of a reply (nothing after the failing step runs)
// Every reply ends in exactly one of the last three.
//
// A first page is chosen here (model "1" without an account, else "3", page 1
// of each stream, end times from the stored pull times); later pages are
// chosen by the caller. When a later page finds a stream run dry, its start
// time becomes the account's pull time.
//
// Only a reply whose "code" is the text "0" and that has a "body" is stored;
// any other fails and changes no row, pull time or identity. The reply is read
// as UTF-8, so emoji and rare Han characters survive. A message whose insert
// fails (other than as a duplicate) fails the reply, so no pull time passes a
// lost message. When a first page starts for another account than the last
// one, the identity of the last replies is forgotten first.
//
// Most state is class-wide, because the reply handler is a plain function
// handed to the network layer; one pull at a time (the SDK's pull entry
// enforces it). Requests start and replies arrive on the main thread; the
// identity and the page list are read under one mutex.
#include "hybrid-framework/core/base/KVHashmap.h"
#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/base/KVVector.h"
#include "hybrid-framework/network/KVNetwork.h"
#include "plugin-sdk/message-center/core/VMMsgcenterRecords.h"
#include "plugin-sdk/message-center/core/VMMsgcenterRequestRecords.h"

struct cJSON;

namespace _jq_vm {

class VMMsgcenterNetwork {
 public:
  static constexpr _jq_kv::KVUInt32 kOldRowsGotUserId = 0x2001;
  static constexpr _jq_kv::KVUInt32 kFirstPageDone = 0x2002;
  static constexpr _jq_kv::KVUInt32 kNextPageDone = 0x2003;
  static constexpr _jq_kv::KVInt32 kTimeoutSeconds = 10;

  VMMsgcenterNetwork();
  virtual ~VMMsgcenterNetwork() = default;
  VMMsgcenterNetwork(const VMMsgcenterNetwork&) = delete;
  VMMsgcenterNetwork& operator=(const VMMsgcenterNetwork&) = delete;

  // 1 when the POST was started; 0 (nothing posted) when it could not be.
  _jq_kv::KVInt32 RequestMessage(const tagVMMsgRequestParams& request);
  _jq_kv::KVInt32 RequestNextMessage(const tagVMMsgRequestParams& request, const tagVMMsgNextRequestParams& next);

  // The last stored reply's identity under the keys "code", "clientno",
  // "memberid", "accessticket", "mcSecret", "selfProtectedMsgSize",
  // "otherProtectedMsgSize", the next model as "messagetype" ("3" both streams
  // have more, "1" public, "2" private, "4" protected private, "0" neither),
  // and a copy of the page's messages. Always 1.
  _jq_kv::KVInt32 GetRequestReturnLoginInfo(_jq_kv::KVHashmap<_jq_kv::KVString, _jq_kv::KVString>& info,
                                            _jq_kv::KVVector<tagVMMsgData>& messages);

  // The 25 form fields of a page; always 1.
  _jq_kv::KVInt32 GetReuestParamters(const tagVMMsgRequestParams& request, const tagVMMsgNextRequestParams& next,
                                     _jq_kv::KVNetworkParams& form);
  _jq_kv::KVInt32 Request(const _jq_kv::KVString& url, const _jq_kv::KVNetworkParams& form);

  // The reply handler (header and status are not used).
  static void RequestCallback(_jq_kv::KVString data, _jq_kv::KVString header, _jq_kv::KVInt32 status);
  // Decodes a reply (UTF-8 JSON) into the page's messages and the identity; 0 when refused.
  static _jq_kv::KVInt32 ParseJson(const char* utf8, _jq_kv::KVInt32 length, _jq_kv::KVVector<tagVMMsgData>& out);
  // The messages of one list; elements without a text "pullMessageId" are skipped.
  static _jq_kv::KVInt32 ParseMessageJson(const cJSON* list, _jq_kv::KVVector<tagVMMsgData>& out);
  // Removes the rows that came from pushed messages.
  static _jq_kv::KVInt32 DeletePushMsgData();
  static _jq_kv::KVInt32 SaveMsgData(const _jq_kv::KVVector<tagVMMsgData>& messages);
  // 1 public, anything else private: writes the start time of the stream that ran dry.
  static _jq_kv::KVInt32 SaveMsgPullTimeData(_jq_kv::KVInt32 isPublic);

  // Forgets the identity of the last replies (also the code).
  static void ResetReplyIdentity();
  // The account of the last first page ("" before any).
  static _jq_kv::KVString GetLastRequestVorbId();
  // Back to the state of a fresh process (the message center's start-over calls it).
  static void ResetClassState();

 private:
  static void Fail(const char* step);

  _jq_kv::KVInt32 m_nPrivatePage = 0;
  _jq_kv::KVInt32 m_nPublicPage = 0;
  _jq_kv::KVNetwork m_network;
};

}  // namespace _jq_vm
