#include "plugin-sdk/plugin-center/content/VmrPluginListDescNetworkServer.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/params/VmrSignTicket.h"
#include "plugin-sdk/web-container/bridge/VmrPageTrust.h"

using platform::text::equalsIgnoreCase;

bool VmrPluginListDescNetworkServer::isAllowedContentUrl(const VmrPluginListItem& item) {
  auto parsed = platform::Url::parse(item.messageUrl);
  if (!parsed || parsed->host().empty()) return false;
  if (!equalsIgnoreCase(parsed->scheme(), "http") && !equalsIgnoreCase(parsed->scheme(), "https")) return false;
  return VmrPageTrust::isTrustedURL(item.messageUrl, item);
}

std::optional<std::string> VmrPluginListDescNetworkServer::getURLString() {
  if (!pluginListItem_ || !isAllowedContentUrl(*pluginListItem_)) return std::nullopt;
  return pluginListItem_->messageUrl;
}

platform::Json VmrPluginListDescNetworkServer::setPluginContentData(const VmrPluginListItem& item) {
  auto ticket = VmrSignTicket::create();
  const std::string signature = ticket->getSignTicket();
  return {{"pluginUid", item.pluginUid},
          {"updateTime", item.updatedDate},
          {"extParam", {{"signature", signature}, {"timestamp", ticket->timestamp()}}}};
}

std::optional<platform::Json> VmrPluginListDescNetworkServer::getPostData() {
  platform::Json params = VmrParamTools::getCommonParam();
  params["ssoTicket"] = VelmoraLib::share()->loginInfo()->ssoTicket;
  const platform::Json list =
      platform::Json::array({pluginListItem_ ? setPluginContentData(*pluginListItem_) : platform::Json::object()});
  params["pluginList"] = platform::value::toJsonString(list);
  return params;
}
