/*
 * Turns a finished photo into the page's answer: uploadImage picks the way by the stored request,
 * the photo is compressed to JPEG, written as Base64 lines behind a data URL prefix, packed into
 * JSON and given to the page's success function. The request is read from the global state anew at
 * each step, so it must stay in place until the answer is out. The drawing helpers further down
 * don't use the request; they turn an image into a bitmap, work on that and wrap the result again.
 */
#include "plugin-sdk/panel/crop/VmrImageCropTools.h"

#include <algorithm>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "hybrid-framework/parser/KVInterface_Parser.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Image.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/models/VmrImageCropItem.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/web-container/picture/VmrPictureCallbacks.h"

using platform::Json;
using platform::ui::Image;

namespace {

std::shared_ptr<VmrImageCropItem> request() { return VmrGlobalVar::sharedVmrGlobalVar()->imageCropItem(); }

// With no request stored the field reads as 0, which matches no upload type, so uploadImage then
// sends nothing.
int requestValue(std::string VmrImageCropItem::*field) {
  auto item = request();
  return item ? platform::value::intValue((*item).*field) : 0;
}

}  // namespace

void VmrImageCropTools::uploadImage(const std::shared_ptr<Image>& image) {
  const int utype = requestValue(&VmrImageCropItem::utype);
  if (utype == 2) {
    VMR_LOG("socket方式");
  } else if (utype == 1) {
    VMR_LOG("给H5传递图片的base64");
    commitImageDataToH5(image);
  }
}

void VmrImageCropTools::commitImageDataToH5(const std::shared_ptr<Image>& image) {
  Json answer = Json::object();
  answer["imgBase64"] = imageDataToBase64String(image);
  answer["imgUrl"] = "";
  // An answer that can't be written as JSON text is dropped without a call to the page.
  if (auto text = KVInterface_Parser::stringWithObject(answer)) VmrPictureCallbacks::succeed(*text);
}

void VmrImageCropTools::commitErrorMessageToH5(const std::string& message) {
  Json answer = Json::object();
  answer["error"] = message;
  if (auto text = KVInterface_Parser::stringWithObject(answer)) VmrPictureCallbacks::fail(*text);
}

std::string VmrImageCropTools::base64InLines(const platform::Data& data) {
  const std::string text = KVCrypt::Encode_base64_NSDataToNSString(data);
  std::string lines;
  lines.reserve(text.size() + text.size() / kLineLength * 2);
  for (std::size_t at = 0; at < text.size(); at += kLineLength) {
    // Breaks go between lines and not after the last: 130 characters become lines of 64, 64 and 2
    // with two breaks, and 128 become two lines with one break.
    if (at > 0) lines += "\r\n";
    lines.append(text, at, kLineLength);
  }
  return lines;
}

std::string VmrImageCropTools::imageDataToBase64String(const std::shared_ptr<Image>& image) {
  const bool png = requestValue(&VmrImageCropItem::ptype) == 1;
  std::string text = base64InLines(compressImage(image));
  VMR_LOG("base64 " + std::to_string(text.size() / 1024) + " KiB");
  return (png ? kPngPrefix : kJpegPrefix) + text;
}

platform::Data VmrImageCropTools::compressImage(const std::shared_ptr<Image>& image) {
  auto bitmap = image ? platform::ui::render::bitmapFor(*image) : nullptr;
  if (!bitmap) return {};
  // The first encoding serves to measure the size. A second one starts from the bitmap again and
  // not from the JPEG, so the losses don't add up.
  platform::Data data = bitmap->jpegRepresentation(kQuality);
  const double quality = compressionQuality(data.size());
  // The exact comparison works because compressionQuality hands back kQuality itself when the
  // default holds; a large picture with quality "100" is capped to it and isn't encoded twice.
  return quality == kQuality ? data : bitmap->jpegRepresentation(quality);
}

double VmrImageCropTools::compressionQuality(std::size_t bytesAtDefault) {
  if (bytesAtDefault < kRecompressFrom) return kQuality;
  auto item = request();
  // A missing request counts as quality 0, like an empty text. For a large picture "50" gives 0.5,
  // and the lower bound below turns a negative number into 0.
  const double quality = std::min(kQuality, (item ? platform::value::doubleValue(item->quality) : 0) / 100.0);
  return std::max(0.0, quality);
}

std::shared_ptr<Image> VmrImageCropTools::fixOrientation(const std::shared_ptr<Image>& image) {
  if (!image || image->imageOrientation() == Image::Orientation::Up) return image;
  auto bitmap = platform::ui::render::bitmapFor(*image);
  auto upright = bitmap ? bitmap->upright() : nullptr;
  // When the redraw fails the caller gets the photo unturned, so a photo passed in never comes
  // back as nullptr.
  return upright ? platform::ui::render::imageFor(*upright) : image;
}

std::shared_ptr<Image> VmrImageCropTools::rotatedImageWithImage(const std::shared_ptr<Image>& image,
                                                                const platform::ui::AffineTransform& transform) {
  auto drawn = rotatedBitmapWithImage(image, transform);
  return drawn ? platform::ui::render::imageFor(*drawn) : nullptr;
}

std::shared_ptr<platform::ui::BitmapImage> VmrImageCropTools::rotatedBitmapWithImage(
    const std::shared_ptr<Image>& image, const platform::ui::AffineTransform& transform) {
  auto bitmap = image ? platform::ui::render::bitmapFor(*image) : nullptr;
  if (!bitmap) return nullptr;
  const platform::ui::Size size = bitmap->size();
  auto context = platform::ui::GraphicsContext::createBitmap(size, 1);
  if (!context) return nullptr;
  // Read from the last call back: the picture's centre is moved to the origin, transformed there
  // and moved back, so it turns about its middle. The canvas keeps the picture's size, so a
  // quarter turn of 600 x 400 loses what reaches past the 400 points of height.
  context->translate(size.width / 2, size.height / 2);
  context->concat(transform);
  context->translate(-size.width / 2, -size.height / 2);
  context->drawImage(*bitmap, platform::ui::Rect{0, 0, size.width, size.height});
  return context->makeImage();
}

std::shared_ptr<Image> VmrImageCropTools::scale(const std::shared_ptr<Image>& image, platform::ui::Size toSize) {
  auto bitmap = image ? platform::ui::render::bitmapFor(*image) : nullptr;
  // toSize is passed on as it is, so keeping the proportions is up to the caller.
  auto scaled = bitmap ? bitmap->scaledToSize(toSize, 1) : nullptr;
  return scaled ? platform::ui::render::imageFor(*scaled) : nullptr;
}
