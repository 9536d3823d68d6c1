/*
 * Keeps one process-wide album behind a mutex; a write is decided and stored at once, while its
 * completion is posted to the main run loop.
 */
#include "platform/media/PhotoLibrary.h"

#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"

namespace platform::media {
namespace {

struct Album {
  std::mutex mutex;
  std::vector<std::shared_ptr<ui::Image>> photos;
  bool fails = false;
};

Album& album() {
  static Album* a = [] {
    auto* made = new Album();
    // The album is never freed, so the registered reset can hold a bare pointer to it.
    ProcessServices::add([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->photos.clear();
      made->fails = false;
    });
    return made;
  }();
  return *a;
}

}  // namespace

void PhotoLibrary::writeImageToSavedPhotosAlbum(std::shared_ptr<ui::Image> image, Completion completion) {
  std::optional<std::string> error;
  {
    auto& a = album();
    std::lock_guard<std::mutex> lock(a.mutex);
    // A missing picture is reported as such even while saving is set to fail.
    if (!image) error = "ALAssetsLibraryErrorDomain -3304: no picture";
    else if (a.fails) error = "ALAssetsLibraryErrorDomain -3310: the album may not be written";
    else a.photos.push_back(image);
  }
  // Posted with the lock released and the outcome captured, so a later setSavingFails does not
  // change it.
  RunLoop::main().post([image, error, completion] {
    if (completion) completion(image, error);
  });
}

std::vector<std::shared_ptr<ui::Image>> PhotoLibrary::savedPhotos() {
  auto& a = album();
  std::lock_guard<std::mutex> lock(a.mutex);
  return a.photos;
}

void PhotoLibrary::setSavingFails(bool fails) {
  auto& a = album();
  std::lock_guard<std::mutex> lock(a.mutex);
  a.fails = fails;
}

}  // namespace platform::media
