#pragma once
// Joins the portable core's message pull to the SDK: builds the core's pull
// requests from the host's app and login data, the SDK state (VmrGlobalVar),
// a fresh set of signatures and the URL of request action 3, observes the core's outcomes 0x2001 to
// 0x2003, copies the identity each stored reply carried into VmrGlobalVar and
// hands the result to the pull entry (VmrMessageCenterNetwork).
//
// msgdataToArray turns core message records into the message dictionaries
// every message list of the SDK returns: the 18 column names, texts, with
// "msgTime" an integer (absent when its text is not one).
//
// When a first page starts for another account than the last pull's, the
// identity of the last replies (client number, member id, access ticket,
// secret, protected count, code) is forgotten before the request is filled,
// so nothing of the last user is sent or stored under; resetIdentity does the
// same for a logout.
//
// Thread rules: main thread only (requests start there, the observable
// delivers there). One bridge per process, made on first use; tests reset it.
#include <optional>

#include "hybrid-framework/core/base/KVString.h"
#include "hybrid-framework/core/base/KVVector.h"
#include "hybrid-framework/core/message/KVMessageObserver.h"
#include "platform/foundation/Types.h"
#include "plugin-sdk/message-center/core/VMMsgcenterRecords.h"
#include "plugin-sdk/message-center/core/VMMsgcenterRequestRecords.h"

class VmrMessageCenterNetworkBridge : public _jq_kv::KVMessageObserver {
 public:
  static VmrMessageCenterNetworkBridge* GetInstance();
  ~VmrMessageCenterNetworkBridge() override;

  // Starts a first page; a pull that cannot start is reported as failed.
  void requestMessageList();
  // Starts a later page with the caller's model, windows and page numbers.
  void requestNextMessageList(const _jq_kv::KVString& model, const _jq_kv::KVString& publicStartTime,
                              const _jq_kv::KVString& publicEndTime, const _jq_kv::KVString& publicPageNum,
                              const _jq_kv::KVString& privateStartTime, const _jq_kv::KVString& privateEndTime,
                              const _jq_kv::KVString& privatePageNum);

  _jq_kv::KVBool Update(_jq_kv::KVHandle data, _jq_kv::KVUInt32 messageId, _jq_kv::KVUInt32 value,
                        _jq_kv::KVInt32 param) override;

  // Copies the last stored reply's identity into VmrGlobalVar and, for value
  // 1, delivers the page; for value 2 records that the old rows got their user id.
  static void updateRequestMessageData(_jq_kv::KVUInt32 value);
  // The message dictionaries of the records in order; nothing for none.
  static std::optional<platform::Json> msgdataToArray(const _jq_kv::KVVector<_jq_vm::tagVMMsgData>& messages);
  // One record's dictionary.
  static platform::Json msgdataToDictionary(const _jq_vm::tagVMMsgData& message);
  // Forgets the pull identity in the core and in VmrGlobalVar.
  static void resetIdentity();

 private:
  VmrMessageCenterNetworkBridge();
  // The request record as the SDK fills it for both kinds of page.
  static _jq_vm::tagVMMsgRequestParams fillRequest();
  static void reportNotStarted();
};
