#pragma once
// The chat-app sharing kits as the components call them. No kit is on this
// machine: a host (or a test) registers one under its class names in the class
// registry, and a component that finds no kit reports the app as unavailable.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform::kits {

// ---- the chat app ----
struct WXMediaObject {
  enum class Kind { None, Image, Webpage };
  Kind kind = Kind::None;
  Data imageData;          // Image
  std::string webpageUrl;  // Webpage
};
struct WXMediaMessage {
  std::string title;
  std::string description;
  Data thumbData;
  WXMediaObject mediaObject;
};
struct WXSendMessageRequest {
  bool bText = false;
  std::string text;
  std::optional<WXMediaMessage> message;
  int scene = 0;  // 0 chat, 1 timeline
};
class WXApi {
 public:
  virtual ~WXApi() = default;
  virtual bool isWXAppInstalled() = 0;
  virtual bool sendReq(const WXSendMessageRequest& request) = 0;
  virtual bool registerApp(const std::string& /*appId*/) { return false; }
  virtual bool handleOpenURL(const std::string& /*url*/) { return false; }
};
extern const std::vector<std::string> kWXClassNames;  // "WXApi" first

// ---- the QQ app ----
struct QQApiObject {
  enum class Kind { Text, Image, News };
  Kind kind = Kind::Text;
  std::string text;
  Data data;
  Data previewImageData;
  std::string title;
  std::string description;
  std::string url;
  std::string previewImageURL;
  unsigned cflag = 0;
};
class QQApiInterface {
 public:
  virtual ~QQApiInterface() = default;
  virtual bool isQQInstalled() = 0;
  // The kit's result code: 0 sent, -1 failed, 1 not installed, 2 API not
  // supported, 3 to 5 bad parameters, 6 app not registered.
  virtual int sendReq(const QQApiObject& content) = 0;
  virtual int SendReqToQZone(const QQApiObject& content) = 0;
};
extern const std::vector<std::string> kQQClassNames;  // "QQApiInterface" first

// ---- the Weibo app ----
struct WBImageObject {
  Data imageData;
};
struct WBWebpageObject {
  std::string objectID;
  std::string title;
  std::string description;
  Data thumbnailData;
  std::string webpageUrl;
};
struct WBMessageObject {
  std::string text;
  std::optional<WBImageObject> imageObject;
  std::optional<WBWebpageObject> mediaObject;
};
class WeiboSDK {
 public:
  virtual ~WeiboSDK() = default;
  virtual bool isWeiboAppInstalled() = 0;
  virtual bool sendRequest(const WBMessageObject& message) = 0;
};
extern const std::vector<std::string> kWeiboClassNames;  // "WeiboSDK" first

// Registers a kit under all of its class names, leaving out the names in
// `without` (to stand for a kit that lacks a class).
void registerWXKit(std::shared_ptr<WXApi> kit, const std::vector<std::string>& without = {});
void registerQQKit(std::shared_ptr<QQApiInterface> kit, const std::vector<std::string>& without = {});
void registerWeiboKit(std::shared_ptr<WeiboSDK> kit, const std::vector<std::string>& without = {});

// The registered kit, or null.
std::shared_ptr<WXApi> wxApi();
std::shared_ptr<QQApiInterface> qqApi();
std::shared_ptr<WeiboSDK> weiboSDK();

}  // namespace platform::kits
