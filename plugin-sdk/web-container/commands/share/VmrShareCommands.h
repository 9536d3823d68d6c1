#pragma once
// The share commands (category Share of the page commands):
// - "checkShare" (an array of 3 or more with a non-empty text in element 0):
//   {"result": true or false}, whether the host configured share targets.
// - "shareMessage" and its second name "shareWebInformation" (the share
//   parameters in element 2): the content is checked against the chat apps'
//   limits by "messageType" (lengths in UTF-16 units, sizes in UTF-8 bytes;
//   1 text, 2 and 3 image, 4 web page, other types unchecked), kept as
//   VmrGlobalVar shareInfoModel with its thumbnail, and shown in the panel's
//   share panel, which answers {"shareType"} after a share that succeeded.
//   Failures: {"code": "1001" to "1004", "message": "分享失败"}, or
//   {"code": "1005", "message": "无分享项"} without share targets.
//
// The share panel answers in the request context of its call. addCommands
// registers the commands (VmrPageCommands registers every group). Main thread.
#include <memory>
#include <optional>
#include <string>

#include "hybrid-framework/facades/KVShareModel.h"
#include "platform/foundation/Types.h"

namespace platform::ui {
class BitmapImage;
}

class VmrShareCommands {
 public:
  // The thumbnail is made smaller beyond this many bytes...
  static constexpr std::size_t kThumbnailBytes = 32768;
  // ...when its picture is at least this many points high: to this height.
  static constexpr double kThumbnailHeight = 200;
  static constexpr double kThumbnailQuality = 0.3;

  static void addCommands();

  // The text form of a parameter, or "" when missing.
  static std::string valueForKey(const std::string& key, const platform::Json& dict);
  // The failure code of the content, or nothing when it may be shared.
  static std::optional<std::string> limitFailure(const platform::Json& parameters);
  // The share content of the parameters (without its thumbnail bytes).
  static KVShareModel shareModel(const platform::Json& parameters);
  // The bytes of a "shareThumbImage" data URL: its Base64 part decoded
  // (characters outside the alphabet ignored), made smaller as above and
  // encoded as JPEG; nothing without a Base64 part that decodes.
  static std::optional<platform::Data> thumbnailData(const std::string& dataUrl);
  // The picture drawn at `scale` times its size, rounded outward to whole points.
  static std::shared_ptr<platform::ui::BitmapImage> scaleImage(const platform::ui::BitmapImage& image, double scale);
};
