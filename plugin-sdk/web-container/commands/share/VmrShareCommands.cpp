#include "plugin-sdk/web-container/commands/share/VmrShareCommands.h"

#include <cmath>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/commands/VmrCommandValues.h"

using platform::Json;
using platform::text::utf16Length;

namespace {

// Content limits of the chat apps.
constexpr std::size_t kTextLength = 140;
constexpr std::size_t kTitleLength = 128;
constexpr std::size_t kUrlBytes = 255;
constexpr std::size_t kDescriptionLength = 512;
constexpr std::size_t kDescriptionBytes = 1024;

enum class MessageType { Text = 1, Image = 2, ImageWithText = 3, WebPage = 4 };

bool hasShareTargets() {
  auto info = VelmoraLib::share()->shareInfo();
  return info && !info->shareItem.empty();
}

void checkShare(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* first = call.element(0);
  if (!first || !first->is_string() || first->get<std::string>().empty()) {
    call.reportError(VmrBridgeError::BadArguments);
    return;
  }
  Json answer = Json::object();
  answer["result"] = hasShareTargets();
  call.succeedWithObject(answer);
}

void shareMessage(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* parameters = call.objectParameters();
  if (!parameters) return;
  if (auto code = VmrShareCommands::limitFailure(*parameters)) {
    VMR_LOG_WARNING("分享失败 Code:" + *code);
    call.failWithObject({{"code", *code}, {"message", "分享失败"}});
    return;
  }
  if (!hasShareTargets()) {
    VMR_LOG("没有分享项,不显示分享面板");
    call.failWithObject({{"code", "1005"}, {"message", "无分享项"}});
    return;
  }
  auto model = std::make_shared<KVShareModel>(VmrShareCommands::shareModel(*parameters));
  model->shareThumbImageData = VmrShareCommands::thumbnailData(VmrShareCommands::valueForKey("shareThumbImage", *parameters));
  VmrGlobalVar::sharedVmrGlobalVar()->setShareInfoModel(model);
  VmrPanelSeam::shared()->showSharePanel([call](const std::string& shareType) {
    call.succeedWithObject({{"shareType", shareType}});
  });
}

}  // namespace

void VmrShareCommands::addCommands() {
  VmrPageCommand::addCommand("checkShare", checkShare);
  VmrPageCommand::addCommand("shareMessage", shareMessage);
  VmrPageCommand::addCommand("shareWebInformation", shareMessage);
}

std::string VmrShareCommands::valueForKey(const std::string& key, const Json& dict) {
  return dict.is_object() ? vmr::commands::textOf(dict, key) : "";
}

std::optional<std::string> VmrShareCommands::limitFailure(const Json& parameters) {
  const std::string content = valueForKey("content", parameters);
  switch (static_cast<MessageType>(platform::value::intValue(valueForKey("messageType", parameters)))) {
    case MessageType::Text:
      if (content.empty() || utf16Length(content) > kTextLength) return "1003";
      return std::nullopt;
    case MessageType::Image:
    case MessageType::ImageWithText:
      if (valueForKey("imageUrl", parameters).empty()) return "1004";
      return std::nullopt;
    case MessageType::WebPage: {
      const std::string title = valueForKey("title", parameters);
      const std::string url = valueForKey("url", parameters);
      if (title.empty() || utf16Length(title) > kTitleLength) return "1002";
      if (url.empty() || url.size() > kUrlBytes) return "1001";
      if (utf16Length(content) > kDescriptionLength || content.size() > kDescriptionBytes) return "1003";
      return std::nullopt;
    }
  }
  return std::nullopt;
}

KVShareModel VmrShareCommands::shareModel(const Json& parameters) {
  KVShareModel model;
  model.shareTitle = valueForKey("title", parameters);
  model.shareUrl = valueForKey("url", parameters);
  model.shareThumbImageUrl = valueForKey("imageUrl", parameters);
  model.shareDescription = valueForKey("content", parameters);
  model.shareMessageType = platform::value::intValue(valueForKey("messageType", parameters));
  return model;
}

std::optional<platform::Data> VmrShareCommands::thumbnailData(const std::string& dataUrl) {
  const auto pieces = platform::text::split(dataUrl, ",");
  if (pieces.size() < 2) return std::nullopt;
  std::string alphabet;
  for (char c : pieces[1]) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=')
      alphabet += c;
  }
  auto decoded = KVCrypt::Decode_base64_NSStringToNSData(alphabet);
  if (!decoded || decoded->size() <= kThumbnailBytes) return decoded;
  auto picture = platform::ui::BitmapImage::imageWithEncodedData(*decoded);
  if (!picture || picture->size().height < kThumbnailHeight) return decoded;
  auto smaller = scaleImage(*picture, kThumbnailHeight / picture->size().height);
  if (!smaller) return decoded;
  return smaller->jpegRepresentation(kThumbnailQuality);
}

std::shared_ptr<platform::ui::BitmapImage> VmrShareCommands::scaleImage(const platform::ui::BitmapImage& image,
                                                                        double scale) {
  const auto size = image.size();
  return image.scaledToSize({std::ceil(size.width * scale), std::ceil(size.height * scale)});
}
