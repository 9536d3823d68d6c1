#pragma once
// The picture tools that finish a page's picture request (VmrGlobalVar
// imageCropItem): turn the photo upright, compress it, encode it as a data
// URL and answer the page's picture functions (VmrPictureCallbacks, the
// page and reply form that asked).
//
// uploadImage delivers by the request's "utype" read as an integer: 1 sends
// {"imgBase64": the data URL, "imgUrl": ""} to the success function, 2 only
// logs (there is no socket upload), anything else sends nothing. The data is
// JPEG at 0.8, or, when that reaches 205,824 bytes, JPEG at "quality" / 100
// (an empty quality is 0) and at most 0.8. The data URL names PNG
// ("data:image/png;base64,") for "ptype" 1 and JPEG otherwise; the data
// itself is JPEG either way, as the pages expect. Its Base64 text breaks
// its lines with CR LF after every 64 characters.
//
// Class operations only, no state of their own. Main thread.
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class BitmapImage;
class Image;
}  // namespace platform::ui

class VmrImageCropTools {
 public:
  static constexpr std::size_t kRecompressFrom = 205824;
  static constexpr double kQuality = 0.8;
  static constexpr std::size_t kLineLength = 64;
  static constexpr const char* kPngPrefix = "data:image/png;base64,";
  static constexpr const char* kJpegPrefix = "data:image/jpeg;base64,";

  static void uploadImage(const std::shared_ptr<platform::ui::Image>& image);
  static void commitImageDataToH5(const std::shared_ptr<platform::ui::Image>& image);
  // {"error": message} to the page's picture failure function.
  static void commitErrorMessageToH5(const std::string& message);
  static std::string imageDataToBase64String(const std::shared_ptr<platform::ui::Image>& image);
  // The JPEG quality for a picture whose JPEG at 0.8 has `bytesAtDefault`
  // bytes: 0.8 below 205,824, else the request's quality / 100, at most 0.8.
  static double compressionQuality(std::size_t bytesAtDefault);
  // Empty for an image without pixels.
  static platform::Data compressImage(const std::shared_ptr<platform::ui::Image>& image);
  // The same picture redrawn with orientation Up at the same displayed size
  // (the image itself when it is upright already or has no pixels).
  static std::shared_ptr<platform::ui::Image> fixOrientation(const std::shared_ptr<platform::ui::Image>& image);
  // The displayed picture drawn through `transform` about its centre into a
  // bitmap of its size in points at scale 1 (nullptr without pixels).
  static std::shared_ptr<platform::ui::Image> rotatedImageWithImage(const std::shared_ptr<platform::ui::Image>& image,
                                                                    const platform::ui::AffineTransform& transform);
  // The same as a drawable bitmap (for callers that go on drawing or cutting).
  static std::shared_ptr<platform::ui::BitmapImage> rotatedBitmapWithImage(
      const std::shared_ptr<platform::ui::Image>& image, const platform::ui::AffineTransform& transform);
  // The displayed picture drawn into `size` points at scale 1.
  static std::shared_ptr<platform::ui::Image> scale(const std::shared_ptr<platform::ui::Image>& image,
                                                    platform::ui::Size toSize);
  // Base64 text in lines of 64 characters joined by CR LF.
  static std::string base64InLines(const platform::Data& data);
};
