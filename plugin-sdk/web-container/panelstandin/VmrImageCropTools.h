#pragma once
// The panel's picture tools in the least form the crop flow needs: the
// picture turned upright, and the answers to the page's picture functions
// (VmrPictureCallbacks). uploadImage delivers by the request's "utype"
// (VmrGlobalVar imageCropItem): 1 sends {"imgBase64": a data URL of the
// compressed picture, "imgUrl": ""}, 2 only logs, other values nothing. The
// data is JPEG at 0.8, or at "quality" / 100 (at most 0.8) when that is
// 205,824 bytes or more; its prefix is "data:image/png;base64," for "ptype"
// 1, else "data:image/jpeg;base64,"; the Base64 text breaks its lines after
// every 64 characters with CR LF. Main thread.
#include <memory>
#include <string>

#include "platform/foundation/Types.h"

namespace platform::ui {
class Image;
}

class VmrImageCropTools {
 public:
  static constexpr std::size_t kRecompressFrom = 205824;

  static void uploadImage(const std::shared_ptr<platform::ui::Image>& image);
  static void commitImageDataToH5(const std::shared_ptr<platform::ui::Image>& image);
  // {"error": message} to the picture failure function.
  static void commitErrorMessageToH5(const std::string& message);
  static std::string imageDataToBase64String(const std::shared_ptr<platform::ui::Image>& image);
  static platform::Data compressImage(const std::shared_ptr<platform::ui::Image>& image);
  // The same picture drawn upright (the image itself when it is upright or has no pixels).
  static std::shared_ptr<platform::ui::Image> fixOrientation(const std::shared_ptr<platform::ui::Image>& image);
};
