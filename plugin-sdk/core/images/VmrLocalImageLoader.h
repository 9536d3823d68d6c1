#pragma once
// Finds a picture for one of the panel's views on the device, off the main
// thread, and hands it back on the main thread with where it came from: the
// downloaded file of its (sized) URL in the SDK's image folder, else the
// default picture "dimension_picsrc_<sequence id>.<type>" of the SDK's
// resource bundle.
//
// Sized URL and file name as VmrRemoteImageLoader has them. The file is
// decoded by its type as given: "gif" as an animated picture, "jpg" and "png"
// as a still one (exactly these texts: "JPG" finds the file and gives no
// picture); any other type, or a file that does not decode, gives none.
//
// Class operations, safe from any thread; each load runs on a global queue
// and its block once on the main queue.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class Image;
}

// Where a loaded picture came from.
enum class VmrImageSourceType : unsigned {
  Bundle = 0,      // the default picture of the SDK's resource bundle
  Downloaded = 1,  // the downloaded file in the SDK's image folder
  NotFound = 2,    // no picture found
  NoUrl = 3,       // no URL given
};

class VmrLocalImageLoader {
 public:
  using ReturnBlock = std::function<void(std::shared_ptr<platform::ui::Image> image, VmrImageSourceType source)>;

  // An empty sequence id counts as none.
  static void loadLocalImageWithsequenceId(const std::string& sequenceId, const std::string& imgUrl, long width,
                                           long height, const std::string& imageType, ReturnBlock returnBlock);
  // The path of the picture to load (nothing or "" when none), and its source.
  static std::optional<std::string> iteratesLocalImage(const std::string& sequenceId, const std::string& imageType,
                                                       const std::string& imgUrl, long width, long height,
                                                       VmrImageSourceType* imageSourceType);
  // The default picture's path, or "".
  static std::string findeBundelImage(const std::string& sequenceId, const std::string& imageType);
  // Stores the value when the place is given.
  static void setImageSourceType(VmrImageSourceType* imageSourceType, VmrImageSourceType value);
  // The picture of a file by its type; nothing for another type or bytes that do not decode.
  static std::shared_ptr<platform::ui::Image> imageAtPath(const std::string& path, const std::string& imageType);
};
