#include "shell/face-check-plugin/FaceCheckAnswers.h"

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/ui/render/GraphicsInstall.h"

namespace face_answers {

platform::Json detectedDictionary() { return platform::Json{{"成功检测到人脸", "澄核回调"}}; }

std::string jpegBase64(const std::shared_ptr<platform::ui::Image>& image, double quality) {
  auto bitmap = image ? platform::ui::render::bitmapFor(*image) : nullptr;
  if (!bitmap) return "";
  return KVCrypt::Encode_base64_NSDataToNSString(bitmap->jpegRepresentation(quality));
}

platform::Json successDictionary(const std::shared_ptr<platform::ui::Image>& faceImage, const platform::Json& info) {
  const auto it = info.find(kAttributeKey);
  return platform::Json{{kFaceImageKey, jpegBase64(faceImage)},
                        {kAttributeKey, it != info.end() ? *it : platform::Json::object()}};
}

}  // namespace face_answers
