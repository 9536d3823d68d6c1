#pragma once
// What the shell's web plug-ins answer a page about a face check: the
// success dictionary {"faceImage": Base64 of the face as JPEG at 1.0,
// "face_rect": the attribute dictionary's "face_rect"}, and the texts both
// plug-ins share.
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/Image.h"

namespace face_answers {

inline constexpr const char* kFaceImageKey = "faceImage";
inline constexpr const char* kAttributeKey = "face_rect";
inline constexpr const char* kFailedNotice = "检测失败";

// The block's dictionary: the check then returns to the app.
platform::Json detectedDictionary();
// Base64 (standard, one line) of the picture as JPEG at quality 1.0; "" without pixels.
std::string jpegBase64(const std::shared_ptr<platform::ui::Image>& image, double quality = 1.0);
platform::Json successDictionary(const std::shared_ptr<platform::ui::Image>& faceImage, const platform::Json& info);

}  // namespace face_answers
