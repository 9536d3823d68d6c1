#include "plugin-sdk/web-container/commands/messages/VmrMessageCommands.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/bridge/VmrPageOrigin.h"
#include "plugin-sdk/web-container/commands/VmrCommandValues.h"

using platform::Json;
using namespace vmr::commands;

namespace {

std::shared_ptr<VmrMessageCenterSeam> center() { return VmrMessageCenterSeam::shared(); }

Json parameterError(const std::string& message) { return {{"code", 1001}, {"message", message}}; }

// The page's parameters after the common checks, or nullptr (reported).
const Json* checkedParameters(const VmrPageCall& call) {
  if (!call.checkLength(2)) return nullptr;
  return call.objectParameters();
}

// Protected messages stay hidden while the login has timed out.
bool protectedHidden() { return VmrTools::isLoginTimeout(); }

std::string protectTypeFor(const Json& parameters) {
  return protectedHidden() ? std::string("2") : textOf(parameters, "protectType");
}

bool isProtectedMessage(const Json& message) {
  return message.is_object() && platform::value::getString(message, "isProtected") == "1";
}

// The list as the page receives it: [] for none, protected messages left out
// while they are hidden.
Json visibleList(const std::optional<Json>& list) {
  Json visible = Json::array();
  if (!list || !list->is_array()) return visible;
  const bool hide = protectedHidden();
  for (const Json& message : *list)
    if (!hide || !isProtectedMessage(message)) visible.push_back(message);
  return visible;
}

Json userValues(Json answer) {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  answer["clientNo"] = state->clientNo();
  answer["memberId"] = state->memberId();
  return answer;
}

void getMsgList(const VmrPageCall& call) {
  const Json* p = checkedParameters(call);
  if (!p) return;
  const bool complete = exists(*p, "status") && exists(*p, "businessType") && exists(*p, "timestamp") &&
                        exists(*p, "pageNum") && !isEmptyText(*p, "businessType") && !isEmptyText(*p, "status");
  const auto pageSize = complete ? VmrMessageCommands::pageSizeOf((*p)["pageNum"]) : std::nullopt;
  if (!pageSize) return call.failMessage(parameterError("html parameter error"));
  center()->getMsgList((*p)["timestamp"], platform::value::intValue((*p)["status"]), *pageSize,
                       textOf(*p, "businessType"),
                       textOf(*p, "hostType"), protectTypeFor(*p), [call](const std::optional<Json>& list) {
                         call.succeedMessage(userValues({{"pullMsgList", visibleList(list)}}));
                       });
}

void changeMsgStatus(const VmrPageCall& call) {
  const Json* p = checkedParameters(call);
  if (!p) return;
  if (!exists(*p, "id") || !exists(*p, "status")) return call.failMessage(parameterError("html parameter error"));
  const std::string id = textOf(*p, "id");
  const int status = platform::value::intValue((*p)["status"]);
  if (status == 3 && id.empty()) return;
  const std::string given = textOf(*p, "status");
  center()->updateMsgStatus(id, status, [call, id, given](bool success) {
    if (success) return call.succeedMessage({{"result", "true"}});
    call.failMessage(parameterError("changeMsgStatus update error:pullMessageId = " + id + " ,status : " + given));
  });
}

void getMsgListByKeyword(const VmrPageCall& call) {
  const Json* p = checkedParameters(call);
  if (!p) return;
  const bool complete = exists(*p, "keyword") && !isEmptyText(*p, "keyword") && exists(*p, "protectType") &&
                        !isEmptyText(*p, "protectType") && exists(*p, "timestamp") && exists(*p, "pageNum") &&
                        !isEmptyText(*p, "pageNum");
  const auto pageSize = complete ? VmrMessageCommands::pageSizeOf((*p)["pageNum"]) : std::nullopt;
  if (!pageSize) return call.failMessage(parameterError("getMsgListByKeyword html parameter error"));
  const Json keyword = (*p)["keyword"];
  center()->getMsgListByKeyword((*p)["timestamp"], textOf(*p, "keyword"), protectTypeFor(*p), *pageSize,
                                [call, keyword](const std::optional<Json>& list) {
                                  call.succeedMessage({{"pullMsgList", visibleList(list)}, {"keyword", keyword}});
                                });
}

void getMsgById(const VmrPageCall& call) {
  const Json* p = checkedParameters(call);
  if (!p) return;
  if (!exists(*p, "pullMessageId") || isEmptyText(*p, "pullMessageId"))
    return call.failMessage(parameterError("getMsgById html parameter error"));
  const std::string description = platform::value::description(*p);
  center()->getMessageByPullMessageId(textOf(*p, "pullMessageId"), [call, description](const std::optional<Json>& list) {
    const Json visible = visibleList(list);
    if (!visible.empty()) return call.succeedMessage(visible[0]);
    call.failMessage({{"code", 1002}, {"message", "html parameter error : " + description + " or pullMessageId no exists"}});
  });
}

// {"type": "0", "unreadNum", "typeTxt": "全部"}, then one entry per business
// type in the order of first appearance.
Json typeEntries(const Json& messages) {
  struct Entry {
    std::string type, typeTxt;
    long unread = 0;
  };
  std::vector<Entry> entries;
  std::map<std::string, std::size_t> index;
  long allUnread = 0;
  for (const Json& message : messages) {
    if (!message.is_object()) continue;
    const std::string type = platform::value::getString(message, "businessType");
    auto found = index.find(type);
    if (found == index.end()) {
      found = index.emplace(type, entries.size()).first;
      entries.push_back({type, platform::value::getString(message, "businessTypeTxt")});
    }
    if (platform::value::getString(message, "isReaded") != "1") continue;
    const Json* count = platform::value::find(message, "count");
    const long unread = count && count->is_number_integer() ? count->get<long>() : 1;
    entries[found->second].unread += unread;
    allUnread += unread;
  }
  Json list = Json::array({{{"type", "0"}, {"unreadNum", std::to_string(allUnread)}, {"typeTxt", "全部"}}});
  for (const Entry& e : entries)
    list.push_back({{"type", e.type}, {"unreadNum", std::to_string(e.unread)}, {"typeTxt", e.typeTxt}});
  return list;
}

void getMsgTypeAndNum(const VmrPageCall& call) {
  const Json* p = checkedParameters(call);
  if (!p) return;
  if (!exists(*p, "hostType") || isEmptyText(*p, "hostType"))
    return call.failMessage(parameterError("getMsgTypeAndNum html parameter error"));
  center()->getMsgTypeAndNum(platform::value::intValue((*p)["hostType"]), [call](const std::optional<Json>& list) {
    call.succeedMessage({{"typeList", typeEntries(visibleList(list))}});
  });
}

// Whether the calling page is of the origin of the message-center page.
bool onMessageCenterHost(const VmrPageCall& call) {
  const auto center = VmrPageOrigin::of(
      platform::UserDefaults::standard()->stringForKey(VmrMessageCommands::kMsgCenterUrlKey).value_or(""));
  return center && VmrPageOrigin::of(call.context().documentURL) == center &&
         VmrPageOrigin::of(call.context().mainDocumentURL) == center;
}

void getPullMsgParam(const VmrPageCall& call) {
  if (!call.checkLength(0)) return;
  auto c = center();
  Json answer = {{"privatePullMsgTime", c->getPullMsgTime(2)},
                 {"memberPullMsgTime", c->getPullMsgTime(1)},
                 {"protectPullMsgTime", c->getPullMsgTime(3)},
                 {"publicPullMsgTime", c->getPullMsgTime(0)}};
  // The object ends at the first value that is missing.
  const std::string appId = VmrParamTools::getMessageCenterAppId().value_or("");
  if (!appId.empty()) {
    answer["pushAppId"] = appId;
    const std::string& secret = VmrGlobalVar::sharedVmrGlobalVar()->mcSecret();
    if (!secret.empty() && onMessageCenterHost(call)) answer["mcSecret"] = secret;
  }
  call.succeedMessage(answer);
}

void getMsgListByOnline(const VmrPageCall& call) {
  const Json* p = checkedParameters(call);
  if (!p) return;
  static const char* const keys[] = {"model",         "privateStartTime", "privateEndTime",
                                     "publicStartTime", "publicEndTime",  "privatePageNum",
                                     "publicPageNum",   "isTimeLimit",    "token"};
  bool complete = p->size() >= 9;
  for (const char* key : keys) complete = complete && exists(*p, key);
  if (!complete) return call.failMessage(parameterError("getMsgListByOnline parameter error"));
  const Json& q = *p;
  center()->requestMessageList(
      false, q["model"], q["publicStartTime"], q["publicEndTime"], q["publicPageNum"], q["privateStartTime"],
      q["privateEndTime"], q["privatePageNum"], [call](const std::optional<Json>& list, int model, bool success) {
        if (success) {
          Json answer = {{"pullMsgList", visibleList(list)}, {"code", VmrGlobalVar::sharedVmrGlobalVar()->code()}};
          answer = userValues(std::move(answer));
          answer["model"] = std::to_string(model);
          call.succeedMessage(answer);
        } else {
          call.failMessage(parameterError("getMsgListByOnline connection fail or rquest code error"));
        }
        center()->transformAllMsgDisplayedStatus(true);
        platform::NotificationCenter::defaultCenter().post(VmrMessageCommands::kRenewMessageListNotification);
      });
}

void emptyMsgByCondition(const VmrPageCall& call) {
  const Json* p = checkedParameters(call);
  if (!p) return;
  if (!exists(*p, "hostType") || !exists(*p, "businessType") || isEmptyText(*p, "hostType") ||
      isEmptyText(*p, "businessType"))
    return call.failMessage(parameterError("html parameter error"));
  center()->clearMarkMessage(textOf(*p, "businessType"), platform::value::intValue((*p)["hostType"]),
                             protectTypeFor(*p), [call](bool success) {
                               if (success) return call.succeedMessage({{"emptyState", "1"}});
                               call.failMessage({{"emptyState", "0"}});
                             });
}

}  // namespace

std::optional<int> VmrMessageCommands::pageSizeOf(const Json& value) {
  double number = 0;
  if (value.is_number()) {
    number = value.get<double>();
  } else if (value.is_string()) {
    const std::string text = platform::text::trim(value.get<std::string>());
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    number = std::stod(text);
  } else {
    return std::nullopt;
  }
  if (!(number >= 1) || number != std::floor(number)) return std::nullopt;
  return number > kMaxPageSize ? kMaxPageSize : static_cast<int>(number);
}

void VmrMessageCommands::addCommands() {
  VmrPageCommand::addCommand("getMsgList", getMsgList);
  VmrPageCommand::addCommand("changeMsgStatus", changeMsgStatus);
  VmrPageCommand::addCommand("getMsgListByKeyword", getMsgListByKeyword);
  VmrPageCommand::addCommand("getMsgById", getMsgById);
  VmrPageCommand::addCommand("getMsgTypeAndNum", getMsgTypeAndNum);
  VmrPageCommand::addCommand("getPullMsgParam", getPullMsgParam);
  VmrPageCommand::addCommand("getMsgListByOnline", getMsgListByOnline);
  VmrPageCommand::addCommand("emptyMsgByCondition", emptyMsgByCondition);
}
