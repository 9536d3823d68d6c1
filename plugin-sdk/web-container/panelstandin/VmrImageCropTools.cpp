/*
 * Turns a picture into the answer a page gets for its picture request. uploadImage picks the
 * delivery from the current request; the Base64 route runs compressImage, then the line breaking,
 * then the JSON text, and ends in VmrPictureCallbacks. The class keeps no state: each step reads
 * the request from VmrGlobalVar again, so the request must still be set when the answer is built.
 */
#include "plugin-sdk/web-container/panelstandin/VmrImageCropTools.h"

#include <algorithm>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Image.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/panel/models/VmrImageCropItem.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/picture/VmrPictureCallbacks.h"

using platform::Json;

namespace {

// May be null; callers then go on with 0 for the number they wanted.
std::shared_ptr<VmrImageCropItem> request() { return VmrGlobalVar::sharedVmrGlobalVar()->imageCropItem(); }

// Lines of 64 characters joined by CR LF.
std::string brokenIntoLines(const std::string& text) {
  std::string lines;
  // The break goes before each chunk but the first, so the text never ends in one: 150 characters
  // give 64, 64 and 22 with two breaks.
  for (std::size_t at = 0; at < text.size(); at += 64) {
    if (at > 0) lines += "\r\n";
    lines += text.substr(at, 64);
  }
  return lines;
}

}  // namespace

void VmrImageCropTools::uploadImage(const std::shared_ptr<platform::ui::Image>& image) {
  auto item = request();
  const int utype = item ? platform::value::intValue(item->utype) : 0;
  if (utype == 2) {
    VMR_LOG("socket方式");
  } else if (utype == 1) {
    VMR_LOG("给H5传递图片的base64");
    commitImageDataToH5(image);
  }
}

void VmrImageCropTools::commitImageDataToH5(const std::shared_ptr<platform::ui::Image>& image) {
  Json answer = Json::object();
  answer["imgBase64"] = imageDataToBase64String(image);
  answer["imgUrl"] = "";
  // Without an answer text the page hears nothing.
  if (auto text = VmrPageCommand::answerText(answer)) VmrPictureCallbacks::succeed(*text);
}

void VmrImageCropTools::commitErrorMessageToH5(const std::string& message) {
  Json answer = Json::object();
  answer["error"] = message;
  if (auto text = VmrPageCommand::answerText(answer)) VmrPictureCallbacks::fail(*text);
}

std::string VmrImageCropTools::imageDataToBase64String(const std::shared_ptr<platform::ui::Image>& image) {
  auto item = request();
  const bool png = item && platform::value::intValue(item->ptype) == 1;
  const std::string text = KVCrypt::Encode_base64_NSDataToNSString(compressImage(image));
  VMR_LOG("base64 " + std::to_string(text.size() / 1024) + " KiB");
  return std::string(png ? "data:image/png;base64," : "data:image/jpeg;base64,") + brokenIntoLines(text);
}

platform::Data VmrImageCropTools::compressImage(const std::shared_ptr<platform::ui::Image>& image) {
  auto bitmap = image ? platform::ui::render::bitmapFor(*image) : nullptr;
  // No image or no pixels gives empty data.
  if (!bitmap) return {};
  platform::Data data = bitmap->jpegRepresentation(0.8);
  if (data.size() < kRecompressFrom) return data;
  auto item = request();
  // Reached from kRecompressFrom bytes up. A quality of 50 gives 0.5, 90 is capped to 0.8, and a
  // missing request or a negative value ends at 0.0, the strongest compression.
  const double quality = std::min(0.8, (item ? platform::value::doubleValue(item->quality) : 0) / 100.0);
  return bitmap->jpegRepresentation(std::max(0.0, quality));
}

std::shared_ptr<platform::ui::Image> VmrImageCropTools::fixOrientation(const std::shared_ptr<platform::ui::Image>& image) {
  if (!image || image->imageOrientation() == platform::ui::Image::Orientation::Up) return image;
  auto bitmap = platform::ui::render::bitmapFor(*image);
  auto upright = bitmap ? bitmap->upright() : nullptr;
  return upright ? platform::ui::render::imageFor(*upright) : image;
}
