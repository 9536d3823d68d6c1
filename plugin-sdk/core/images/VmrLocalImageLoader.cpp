/*
 * A load goes through three steps: choose a path and its source, decode the file by its type, and
 * return both to the caller. File access and decoding run on a global queue, and only the block
 * runs on the main queue. The steps keep no state between them, so each can also be called alone,
 * and then works on the calling thread.
 */
#include "plugin-sdk/core/images/VmrLocalImageLoader.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "plugin-sdk/core/images/VmrRemoteImageLoader.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

void VmrLocalImageLoader::loadLocalImageWithsequenceId(const std::string& sequenceId, const std::string& imgUrl,
                                                       long width, long height, const std::string& imageType,
                                                       ReturnBlock returnBlock) {
  // The arguments are captured by copy because the caller's references may be gone when the queue
  // gets to this block.
  platform::DispatchQueue::global()->async([=, returnBlock = std::move(returnBlock)] {
    auto source = VmrImageSourceType::NotFound;
    const auto path = iteratesLocalImage(sequenceId, imageType, imgUrl, width, height, &source);
    std::shared_ptr<platform::ui::Image> image;
    // The source is not changed when decoding fails, so the block can receive no picture together
    // with Downloaded or Bundle; a caller has to test the picture itself.
    if (source != VmrImageSourceType::NotFound && path && !path->empty()) image = imageAtPath(*path, imageType);
    platform::DispatchQueue::main()->async([image, source, returnBlock] {
      if (returnBlock) returnBlock(image, source);
    });
  });
}

std::optional<std::string> VmrLocalImageLoader::iteratesLocalImage(const std::string& sequenceId,
                                                                   const std::string& imageType,
                                                                   const std::string& imgUrl, long width, long height,
                                                                   VmrImageSourceType* imageSourceType) {
  // Without a URL the search ends here, before the bundle is tried, so a valid sequence id does
  // not bring the default picture.
  if (imgUrl.empty()) {
    setImageSourceType(imageSourceType, VmrImageSourceType::NoUrl);
    return std::nullopt;
  }
  // The same sizing as in the download is needed, since the file name is derived from the sized
  // URL; another size means another file.
  const std::string sized = VmrRemoteImageLoader::sizedUrl(imgUrl, width, height);
  if (auto path = VmrTools::imagePathAtDocumentWithUrl(sized, imageType);
      path && platform::FileManager::fileExistsAtPath(*path)) {
    setImageSourceType(imageSourceType, VmrImageSourceType::Downloaded);
    return path;
  }
  // An empty result from the bundle is what marks the picture as not found; the path is then ""
  // rather than nothing.
  std::string bundled = findeBundelImage(sequenceId, imageType);
  setImageSourceType(imageSourceType, bundled.empty() ? VmrImageSourceType::NotFound : VmrImageSourceType::Bundle);
  return bundled;
}

// For sequence id "7" and type "png" the name looked up is "dimension_picsrc_7.png".
std::string VmrLocalImageLoader::findeBundelImage(const std::string& sequenceId, const std::string& imageType) {
  if (sequenceId.empty()) return "";
  // The bundle's lookup keeps the name inside the bundle's folder.
  return VmrTools::bundlePathForFileName("dimension_picsrc_" + sequenceId + "." + imageType).value_or("");
}

void VmrLocalImageLoader::setImageSourceType(VmrImageSourceType* imageSourceType, VmrImageSourceType value) {
  if (imageSourceType) *imageSourceType = value;
}

std::shared_ptr<platform::ui::Image> VmrLocalImageLoader::imageAtPath(const std::string& path,
                                                                      const std::string& imageType) {
  const bool gif = imageType == "gif", still = imageType == "jpg" || imageType == "png";
  // Unknown types are turned away before the file is read.
  if (!gif && !still) return nullptr;
  auto bytes = platform::FileManager::contentsAtPath(path);
  if (!bytes) return nullptr;
  if (gif) VMR_LOG("banner广告图片地址 = " + path);
  // The GIF decoder keeps the animation; the other reads a still picture.
  auto bitmap = gif ? platform::ui::BitmapImage::animatedImageWithGifData(*bytes)
                    : platform::ui::BitmapImage::imageWithEncodedData(*bytes);
  if (!bitmap) {
    VMR_LOG("图片文件无法解码 " + path);
    return nullptr;
  }
  return platform::ui::render::imageFor(*bitmap);
}
