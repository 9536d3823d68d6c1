#pragma once
// One piece of content to share.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

struct KVShareModel {
  std::optional<std::string> shareTitle;
  std::optional<std::string> shareDescription;  // also the body of a text message
  std::optional<std::string> shareUrl;
  std::optional<std::string> shareThumbImageUrl;
  std::optional<platform::Data> shareThumbImageData;  // also the image of an image message
  std::int64_t shareMessageType = 0;  // 1 text, 2 image, 3 image (with text on Weibo), 4 web page

  // {"shareTitle", "shareDescription", "shareUrl", "shareThumbImageUrl" (empty
  // texts when missing), "shareMessageType"}; the thumbnail bytes go to
  // `thumbData` (empty when missing), since a dictionary of JSON holds no bytes.
  platform::Json dictFromModel(platform::Data* thumbData = nullptr) const;
};
