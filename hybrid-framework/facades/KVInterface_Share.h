#pragma once
// Sends one piece of content to a chat app, or copies its link. The apps'
// kits are looked up by class name; without a kit the target is unavailable.
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/facades/KVShareModel.h"
#include "platform/device/ShareKits.h"

class KVInterface_Share {
 public:
  static std::shared_ptr<KVInterface_Share> initWithShareModel(const std::optional<KVShareModel>& model);

  // 0 chat, 1 timeline, 2 QQ, 3 QQ zone, 5 Weibo, 6 copy link.
  static bool canShare(int target);

  bool sendMsgToWX();
  bool sendMsgToWXTimeLine();
  bool sendMsgContentToScene(int scene);
  bool sendMsgToQQ();
  bool sendMsgToQZone();
  bool sendMsgToWeibo();
  void copyToPasteboard();
  std::optional<platform::kits::WBMessageObject> messageToShare() const;
  bool doSendQQRequestWithContentObj(const std::optional<platform::kits::QQApiObject>& content, bool isSendToQzone);
  static void handleSendResult(int code);

  void getShareMessageDetail(const std::optional<KVShareModel>& model);
  const std::optional<KVShareModel>& shareInfoModel() const { return model_; }
  const std::string& shareTitle() const { return title_; }
  const std::string& shareDescription() const { return description_; }
  const std::optional<std::string>& shareURL() const { return url_; }
  const std::optional<std::string>& shareThumbImageUrl() const { return thumbUrl_; }

 private:
  KVInterface_Share() = default;
  platform::Data thumbBytes() const;
  std::optional<platform::kits::QQApiObject> newsObject() const;

  std::optional<KVShareModel> model_;
  std::string title_;
  std::string description_;
  std::optional<std::string> url_;
  std::optional<std::string> thumbUrl_;
};
