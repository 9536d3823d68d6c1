#pragma once
// One plug-in's live tile content from its `messageUrl`. The request goes
// out only with a host app id and a login ticket; a type 1 request waits
// 600 s after the last reply that brought content (type 0, which every
// caller passes, never waits). A body that is a non-empty array whose first
// element is a non-empty object is the content: it is stored in
// VmrGlobalVar pluginBizDataDic under the plug-in's id, replacing the
// earlier answer, and "VelmoraRenewPluginContentNotification" follows; any
// other answer or a failure leaves the earlier content and posts nothing.
//
// The content is written on the main queue right before the notification,
// so the tiles never read the dictionary while it changes. Main thread.
#include <memory>

#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/plugin-center/content/VmrPluginListDescNetworkServer.h"
#include "plugin-sdk/plugin-center/content/VmrPluginListItemDescDatabaseServer.h"

class VmrPluginListItemDescManager : public VmrModelManager {
 public:
  static constexpr const char* kRenewPluginContentNotification = "VelmoraRenewPluginContentNotification";
  static constexpr double kTypeOneWait = 600;

  static std::shared_ptr<VmrPluginListItemDescManager> initWithluginContent(
      int type, std::shared_ptr<VmrPluginListItem> item);
  VmrPluginListItemDescManager(int type, std::shared_ptr<VmrPluginListItem> item)
      : type_(type), item_(std::move(item)) {}

  std::shared_ptr<VmrNetworkServer> networkServer() override;
  std::shared_ptr<VmrDatabaseServer> databaseServer() override;
  bool checkIsDownloadData() override;
  void handleBodyData(const std::optional<platform::Json>& body) override;
  void handlePluginContentData(const std::optional<platform::Json>& body, const std::string& pluginId);

 private:
  int type_;
  std::shared_ptr<VmrPluginListItem> item_;
  std::shared_ptr<VmrPluginListDescNetworkServer> network_;
  std::shared_ptr<VmrPluginListItemDescDatabaseServer> database_;
};
