#pragma once
// One plug-in's content request: a POST to its `messageUrl` with the common
// parameters, the host's login ticket "ssoTicket" and "pluginList", the JSON
// text of [{"pluginUid", "updateTime" (the plug-in's `updatedDate`),
// "extParam": {"signature" (the sign ticket, "" without login values),
// "timestamp" (its time stamp)}}].
//
// The request carries the login and sign tickets, so it goes only to an
// http or https `messageUrl` of an origin the web container trusts for the
// plug-in (VmrPageTrust: of its `h5BaseUrl`, `url` or `url4BadNetWork`, or
// one the host application added); for any other address there is no URL
// and nothing is sent.
#include <memory>

#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/request/VmrNetworkServer.h"

class VmrPluginListDescNetworkServer : public VmrNetworkServer {
 public:
  explicit VmrPluginListDescNetworkServer(std::shared_ptr<VmrPluginListItem> item = nullptr)
      : pluginListItem_(std::move(item)) {}

  const std::shared_ptr<VmrPluginListItem>& pluginListItem() const { return pluginListItem_; }
  void setPluginListItem(std::shared_ptr<VmrPluginListItem> item) { pluginListItem_ = std::move(item); }

  std::optional<std::string> getURLString() override;
  std::optional<platform::Json> getPostData() override;
  // The one "pluginList" object of a record.
  static platform::Json setPluginContentData(const VmrPluginListItem& item);
  // Whether the record's `messageUrl` may receive its login values.
  static bool isAllowedContentUrl(const VmrPluginListItem& item);

 private:
  std::shared_ptr<VmrPluginListItem> pluginListItem_;
};
