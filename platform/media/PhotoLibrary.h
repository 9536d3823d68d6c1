#pragma once
// The saved-photos album of the stand-in platform
// (UIImageWriteToSavedPhotosAlbum): pictures written to it stay in memory,
// in order, until the process start-over. A write completes on the main queue on a
// later turn, with an error text when the world says saving fails.
// Thread-safe; completions on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace platform::media {

class PhotoLibrary {
 public:
  using Completion = std::function<void(const std::shared_ptr<ui::Image>& image, std::optional<std::string> error)>;
  static void writeImageToSavedPhotosAlbum(std::shared_ptr<ui::Image> image, Completion completion);

  static std::vector<std::shared_ptr<ui::Image>> savedPhotos();
  // Writes fail from now on (as with access refused).
  static void setSavingFails(bool fails);
};

}  // namespace platform::media
