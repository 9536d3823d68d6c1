#pragma once
// The shell's photo taker (least for now): the system camera picker over a
// controller, from which the user may go to the photo album and pick several
// photos; and the reduction of a photo to a size, a byte limit and a quality.
// Reports go to the picker delegate (held weakly): the camera's through the
// system picker's callbacks (the caller dismisses the camera), the album's
// as the list of photos picked, in order (the album closes itself). Main
// thread.
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/ViewController.h"

class ImageDataPickerDelegate : public platform::media::ImagePickerControllerDelegate {
 public:
  // The album's photos, in picking order; an empty list when the user cancels.
  virtual void didFinishPickingPhotos(const std::vector<std::shared_ptr<platform::ui::Image>>& photos) { (void)photos; }
};

// The album screen: the user picks photos (pick) or cancels.
class ImageAlbumViewController : public platform::ui::ViewController {
 public:
  std::weak_ptr<ImageDataPickerDelegate> delegate;
  void pick(const std::vector<std::shared_ptr<platform::ui::Image>>& photos);
  void userCancels() { pick({}); }
};

class ImageDataPicker : public std::enable_shared_from_this<ImageDataPicker> {
 public:
  static std::shared_ptr<ImageDataPicker> create() { return std::make_shared<ImageDataPicker>(); }

  std::weak_ptr<ImageDataPickerDelegate> pickerDelegate;
  std::shared_ptr<platform::ui::ViewController> tempController;

  void getPhotocFromCamera();
  // The camera's album button: the camera closes and the album opens.
  void switchToAlbum();
  const std::shared_ptr<platform::media::ImagePickerController>& camera() const { return camera_; }
  const std::shared_ptr<ImageAlbumViewController>& album() const { return album_; }

  // The photo's JPEG bytes: fitted inside width x height (a side of 0 or
  // none leaves it), at the quality (0 to 1; none: 1.0), then lowered in
  // quality and, if need be, in size until at most maxBytes (none: no limit).
  static platform::Data dealWithImage(const std::shared_ptr<platform::ui::Image>& image, std::optional<double> width,
                                      std::optional<double> height, std::optional<double> maxBytes,
                                      std::optional<double> quality);

 private:
  std::shared_ptr<platform::media::ImagePickerController> camera_;
  std::shared_ptr<ImageAlbumViewController> album_;
};
