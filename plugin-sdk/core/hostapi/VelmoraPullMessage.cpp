#include "plugin-sdk/core/hostapi/VelmoraPullMessage.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {

bool hasUser(const char* operation) {
  if (!VmrTools::getUserId().empty()) return true;
  VMR_LOG(std::string("VelmoraPullMessage::") + operation + "::当前没有用户");
  return false;
}

// The value under the key, when the data has the key at all.
const platform::Json* entry(const platform::Json& data, const char* key) {
  if (!data.is_object()) return nullptr;
  auto found = data.find(key);
  return found == data.end() ? nullptr : &*found;
}

bool isEmptyValue(const platform::Json& value) {
  return value.is_null() || (value.is_string() && value.get<std::string>().empty());
}

}  // namespace

std::uint64_t VelmoraPullMessage::getMessageListCount(bool unreadOnly) {
  if (!hasUser("getMessageListCount")) return 0;
  return VmrMessageCenterSeam::shared()->getMessageListCount(unreadOnly);
}

std::optional<platform::Json> VelmoraPullMessage::getMessageList(bool unreadOnly, std::uint64_t fetchPageNum,
                                                                 std::uint64_t fetchPage) {
  if (!hasUser("getMessageList")) return std::nullopt;
  return VmrMessageCenterSeam::shared()->getMessageList(unreadOnly, fetchPage * fetchPageNum, fetchPageNum);
}

void VelmoraPullMessage::tranformMessageListStateWithId(const std::vector<std::string>& messageIds) {
  if (!hasUser("tranformMessageListStateWithId")) return;
  for (const auto& id : messageIds)
    VmrMessageCenterSeam::shared()->updateMsgStatus(id, 2, [](bool success) {
      APP_LOG_AT(success ? platform::log::Level::Info : platform::log::Level::Warning, VmrGlobalVar::kLogComponent,
                 std::string("VelmoraPullMessage::tranformMessageListStateWithId::") + (success ? "成功" : "失败"));
    });
}

bool VelmoraPullMessage::isMessageDate(const std::string& dateStr) {
  return dateStr.size() == 14 && platform::date::parse(dateStr, "yyyyMMddHHmmss").has_value();
}

void VelmoraPullMessage::tranformMessageListStateWithDateStr(const std::string& dateStr, Completion on) {
  auto answer = [on](bool success, std::optional<std::string> error) {
    if (on) on(success, error);
  };
  if (!hasUser("tranformMessageListStateWithDateStr")) return answer(false, std::nullopt);
  if (!isMessageDate(dateStr)) {
    VMR_LOG("VelmoraPullMessage::tranformMessageListStateWithDateStr::dateStr的格式不正确");
    return answer(false, std::nullopt);
  }
  VmrMessageCenterSeam::shared()->updateMsgStatusBeforeDateStr(dateStr, [answer](bool success) {
    if (success)
      answer(true, std::nullopt);
    else
      answer(false, std::string("the messages before the date could not be marked"));
  });
}

void VelmoraPullMessage::openMessageCenter() {
  if (!hasUser("openMessageCenter")) return;
  VmrTools::openMessageCenter();
  messageCenterTalkingDataTrackWithData(std::nullopt);
}

void VelmoraPullMessage::messageCenterTalkingDataTrackWithData(const std::optional<platform::Json>& data) {
  if (!hasUser("messageCenterTalkingDataTrackWithData")) return;
  std::string label;
  platform::Json parameters = platform::Json::object();
  if (!data || data->is_null()) {
    label = "消息中心插件";
  } else if (const platform::Json* loc = entry(*data, "Loc")) {
    if (!isEmptyValue(*loc)) {
      label = "消息中心接口";
      parameters["Loc"] = *loc;
    }
  } else if (const platform::Json* msgId = entry(*data, "Msgid")) {
    if (!isEmptyValue(*msgId)) {
      label = "单条消息";
      parameters["Msgid"] = *msgId;
    }
  }
  VmrTalkingData::trackHostEvent("消息中心", label, parameters);
}
