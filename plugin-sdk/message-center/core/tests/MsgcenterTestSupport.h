/*
 * Gives the message tests a shared fixture and short helpers that turn UTF-8 or raw UTF-16 into
 * KVString and back. MsgcenterTest fetches the VMMsgcenter instance in SetUp, but a test has to
 * call open() itself before the store takes rows.
 */
#pragma once
// Helpers of the message core's tests: texts both ways, a store opened in the
// sandbox, and message records with the fields the tests care about.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "platform/foundation/Sandbox.h"
#include "plugin-sdk/message-center/core/VMMsgcenter.h"
#include "plugin-sdk/message-center/core/VMMsgcenterStorage.h"
#include "testing/support/PlatformTest.h"

namespace vmmsg_testing {

using _jq_kv::KVString;
using _jq_kv::KVVector;
using _jq_vm::tagVMMsgData;
using _jq_vm::tagVMMsgDBOperationParams;
using _jq_vm::tagVMMsgPullTimeData;
using _jq_vm::VMMsgcenter;

inline KVString u(const std::string& utf8) { return KVString::FromUtf8(utf8); }
// Takes the length from the string, so zero units and unpaired surrogates are kept, which UTF-8
// cannot promise.
inline KVString units(const std::u16string& s) { return KVString(s.data(), static_cast<_jq_kv::KVInt32>(s.size())); }
inline std::u16string units(const KVString& s) {
  return s.IsEmpty() ? std::u16string() : std::u16string(s.GetBuffer(), static_cast<std::size_t>(s.GetLength()));
}
inline std::string utf8(const KVString& s) { return s.ToUtf8(); }

// A message of the user with every other field plain text.
inline tagVMMsgData message(const std::string& id, const std::string& userId, const std::string& content = "text",
                            const std::string& msgTime = "20260101000000") {
  // The defaults describe an unread message not yet displayed. isProtected is left unset, so tests
  // that need it set it themselves.
  tagVMMsgData m;
  m.pullMessageId = u(id);
  m.isDisplayed = u("1");
  m.isReaded = u("1");
  m.actionType = u("1");
  m.actionValue = u("https://example.com/a");
  m.msgContent = u(content);
  m.appId = u("app-1");
  m.businessType = u("b1");
  m.msgType = u("1");
  m.msgTitle = u("title " + id);
  m.msgTime = u(msgTime);
  m.userId = u(userId);
  m.businessTypeTxt = u("保单");
  return m;
}

// Keeps the order of the rows, so comparisons also check the sorting.
inline std::vector<std::string> ids(const KVVector<tagVMMsgData>& rows) {
  std::vector<std::string> out;
  for (_jq_kv::KVInt32 i = 0; i < rows.GetCount(); ++i) out.push_back(utf8(rows.GetAt(i)->pullMessageId));
  return out;
}

class MsgcenterTest : public platform::testing::PlatformTest {
 protected:
  // A derived SetUp has to call this one first, as center is null until then.
  void SetUp() override {
    PlatformTest::SetUp();
    _jq_kv::KVMessageObservable::Init();
    center = VMMsgcenter::GetInstance();
  }

  // Ends with a slash because callers append the file name directly.
  static std::string dbFolder() { return platform::sandbox::documents() + "/Velmora/db/"; }
  bool open(const std::string& key = "device-0001", const std::string& name = "velmora_messagecenter") {
    return center->Init(u(dbFolder()), u(name), u(key)) == 1;
  }
  // For keys given as exact units, which the UTF-8 overload could not carry.
  bool open(const KVString& key, const std::string& name) { return center->Init(u(dbFolder()), u(name), key) == 1; }

  VMMsgcenter* center = nullptr;
};

}  // namespace vmmsg_testing
