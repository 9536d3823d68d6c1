/*
 * Turns one share model into the request type of each chat app's kit and sends it, or copies the
 * link. getShareMessageDetail first derives the title, description and parsed addresses that the
 * senders read later, while the message type and thumbnail bytes come straight from the model.
 * Each sender returns false without sending when the model, the kit or one of the checked classes
 * is missing. Both QQ senders end in doSendQQRequestWithContentObj, which also shows an error to
 * the user.
 */
#include "hybrid-framework/facades/KVInterface_Share.h"

#include "hybrid-framework/facades/KVInterface_Loading.h"
#include "hybrid-framework/facades/KVInterface_Toast.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Url.h"
#include "platform/ui/Pasteboard.h"

using namespace platform::kits;
using platform::ClassRegistry;

namespace {
// One missing name is enough for false; an empty list gives true.
bool allClassesExist(const std::vector<std::string>& names) {
  for (const auto& n : names)
    if (!ClassRegistry::classExists(n)) return false;
  return true;
}

// Absent, empty and unparsable texts all become no value, so later code has a single case to test
// for.
std::optional<std::string> urlText(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  auto url = platform::Url::parse(*text);
  if (!url) return std::nullopt;
  return url->absoluteString();
}
}  // namespace

std::shared_ptr<KVInterface_Share> KVInterface_Share::initWithShareModel(const std::optional<KVShareModel>& model) {
  // The constructor is private, so std::make_shared could not reach it.
  auto share = std::shared_ptr<KVInterface_Share>(new KVInterface_Share());
  share->getShareMessageDetail(model);
  return share;
}

void KVInterface_Share::getShareMessageDetail(const std::optional<KVShareModel>& model) {
  model_ = model;
  if (!model) return;
  // A missing title or description becomes an empty text, but the addresses stay optional because
  // newsObject must know whether there is a link.
  title_ = model->shareTitle.value_or("");
  description_ = model->shareDescription.value_or("");
  url_ = urlText(model->shareUrl);
  thumbUrl_ = urlText(model->shareThumbImageUrl);
}

// Targets that share an app share a case: 0 and 1, 2 and 3. Copying (6) needs no kit, and 4, like
// any other number without a case, is unavailable.
bool KVInterface_Share::canShare(int target) {
  switch (target) {
    case 0:
    case 1: {
      auto kit = wxApi();
      return kit && kit->isWXAppInstalled();
    }
    case 2:
    case 3: {
      auto kit = qqApi();
      return kit && kit->isQQInstalled();
    }
    case 5: {
      auto kit = weiboSDK();
      return kit && kit->isWeiboAppInstalled();
    }
    case 6:
      return true;
    default:
      return false;
  }
}

platform::Data KVInterface_Share::thumbBytes() const {
  return model_ ? model_->shareThumbImageData.value_or(platform::Data()) : platform::Data();
}

bool KVInterface_Share::sendMsgToWX() { return sendMsgContentToScene(0); }
bool KVInterface_Share::sendMsgToWXTimeLine() { return sendMsgContentToScene(1); }

// The scene only says where the message goes; the content is built the same way for 0 (chat) and 1
// (timeline).
bool KVInterface_Share::sendMsgContentToScene(int scene) {
  auto kit = wxApi();
  if (!model_ || !kit || !allClassesExist(kWXClassNames)) return false;
  WXSendMessageRequest request;
  WXMediaMessage media;
  // The thumbnail is set before the switch because the cases copy media into the request; a change
  // to media after that copy would not be sent.
  media.thumbData = thumbBytes();
  switch (model_->shareMessageType) {
    case 2:
    // Types 2 and 3 both go as a bare image here: the description that belongs to type 3 is sent
    // only by the QQ and Weibo paths.
    case 3:
      media.mediaObject.kind = WXMediaObject::Kind::Image;
      media.mediaObject.imageData = thumbBytes();
      request.bText = false;
      request.message = media;
      break;
    case 1:
      request.text = description_;
      request.bText = true;
      break;
    case 4:
      media.title = title_;
      media.description = description_;
      media.mediaObject.kind = WXMediaObject::Kind::Webpage;
      media.mediaObject.webpageUrl = url_.value_or("");
      request.bText = false;
      request.message = media;
      break;
    default:
      break;  // an empty request
  }
  request.scene = scene;
  return kit->sendReq(request);
}

// News needs a link, so without a parsed url_ there is no object and the caller sends nothing. A
// missing thumbnail address is no obstacle and goes as an empty text.
std::optional<QQApiObject> KVInterface_Share::newsObject() const {
  if (!url_) return std::nullopt;
  QQApiObject news;
  news.kind = QQApiObject::Kind::News;
  news.url = *url_;
  news.title = title_;
  news.description = description_;
  news.previewImageURL = thumbUrl_.value_or("");
  return news;
}

bool KVInterface_Share::sendMsgToQQ() {
  if (!model_ || !allClassesExist(kQQClassNames)) return false;
  std::optional<QQApiObject> content;
  switch (model_->shareMessageType) {
    case 2:
    case 3: {
      QQApiObject image;
      image.kind = QQApiObject::Kind::Image;
      image.data = thumbBytes();
      image.previewImageData = thumbBytes();
      image.title = title_;
      image.description = description_;
      content = image;
      break;
    }
    case 1: {
      QQApiObject text;
      text.kind = QQApiObject::Kind::Text;
      text.text = description_;
      content = text;
      break;
    }
    case 4:
      content = newsObject();
      break;
    // An unknown type leaves content empty, and the check below then returns false; the WX path
    // sends an empty request in that case.
    default:
      break;
  }
  if (!content) return false;
  return doSendQQRequestWithContentObj(content, false);
}

// The message type is not looked at: whatever the model's type, it goes out as news, so even a
// plain text needs a link to be sent.
bool KVInterface_Share::sendMsgToQZone() {
  if (!model_ || !allClassesExist(kQQClassNames)) return false;
  auto news = newsObject();
  if (!news) return false;
  news->cflag = 1;
  return doSendQQRequestWithContentObj(news, true);
}

bool KVInterface_Share::doSendQQRequestWithContentObj(const std::optional<QQApiObject>& content, bool isSendToQzone) {
  if (!content) return false;
  auto kit = qqApi();
  if (!kit || !ClassRegistry::classExists("SendMessageToQQReq")) return false;
  int code = isSendToQzone ? kit->SendReqToQZone(*content) : kit->sendReq(*content);
  // The code is handled before returning, so the user sees the reason for a failure while the
  // caller learns only true for 0 and false otherwise.
  handleSendResult(code);
  return code == 0;
}

// Codes 3, 4 and 5 share one message. Code 0 and codes not listed show nothing, so an unlisted
// failure is visible only in the sender's result.
void KVInterface_Share::handleSendResult(int code) {
  const char* message = nullptr;
  switch (code) {
    case -1: message = "发送失败"; break;
    case 1: message = "未安装手机QQ"; break;
    case 2: message = "API接口不支持"; break;
    case 3:
    case 4:
    case 5: message = "发送参数错误"; break;
    case 6: message = "App未注册"; break;
    default: break;
  }
  if (message) KVInterface_Loading::showLoading(2, message, 0);
}

// No value means that a class is missing; without a model the result is an empty message instead,
// so callers must test the model themselves, as sendMsgToWeibo does.
std::optional<WBMessageObject> KVInterface_Share::messageToShare() const {
  if (!ClassRegistry::classExists("WBMessageObject") || !ClassRegistry::classExists("WBWebpageObject") ||
      !ClassRegistry::classExists("WBImageObject"))
    return std::nullopt;
  WBMessageObject message;
  if (!model_) return message;
  switch (model_->shareMessageType) {
    case 1:
      message.text = description_;
      break;
    case 2:
      message.imageObject = WBImageObject{thumbBytes()};
      break;
    case 3:
      message.text = description_;
      message.imageObject = WBImageObject{thumbBytes()};
      break;
    case 4: {
      WBWebpageObject page;
      page.objectID = "identify+" + title_;
      page.title = title_;
      page.description = description_;
      page.thumbnailData = thumbBytes();
      page.webpageUrl = url_.value_or("");
      message.mediaObject = page;
      break;
    }
    default:
      break;
  }
  return message;
}

bool KVInterface_Share::sendMsgToWeibo() {
  auto kit = weiboSDK();
  if (!model_ || !kit || !ClassRegistry::classExists("WBAuthorizeRequest") ||
      !ClassRegistry::classExists("WBSendMessageToWeiboRequest"))
    return false;
  auto message = messageToShare();
  if (!message) return false;
  return kit->sendRequest(*message);
}

// Copies the link as the model gives it, not the parsed url_, so a text that does not parse as an
// address can still be copied. Without a link the pasteboard keeps its content and the toast says
// so.
void KVInterface_Share::copyToPasteboard() {
  const bool hasLink = model_ && model_->shareUrl && !model_->shareUrl->empty();
  if (hasLink) platform::ui::Pasteboard::generalPasteboard().setString(*model_->shareUrl);
  KVInterface_Toast::showToast(hasLink ? "复制成功" : "无链接", 0.5f, "");
}
