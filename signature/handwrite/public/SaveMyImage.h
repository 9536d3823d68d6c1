#pragma once
// The images of a signing session's mass signature, kept between its
// screens: signature images, mass-signature images and render rectangles,
// each by key. Saving under an existing key replaces the entry. Render
// rectangles are kept as the text "%f#%f#%f#%f" (x, y, width, height).
//
// An object its owner creates (the component facade keeps one per signing
// session), not a store of the whole process, so one session never sees
// another signer's handwriting. Main thread.
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

class SaveMyImage {
 public:
  using Images = std::map<std::string, std::shared_ptr<platform::ui::Image>>;
  using Rectangles = std::map<std::string, std::string>;

  static std::shared_ptr<SaveMyImage> create() { return std::make_shared<SaveMyImage>(); }

  // ---- signature images (a null image stores nothing)
  void saveSignImage(std::shared_ptr<platform::ui::Image> image, const std::string& key);
  const Images& getMySignImage() const { return signImages_; }
  void clearSignImage() { signImages_.clear(); }
  void deleteSignImage(const std::string& key) { signImages_.erase(key); }

  // ---- mass-signature images
  void savexxImage(std::shared_ptr<platform::ui::Image> image, const std::string& key);
  const Images& getMyMutiImage() const { return mutiImages_; }
  void clearxxImage() { mutiImages_.clear(); }

  // ---- render rectangles
  void saveRander(const platform::ui::Rect& rect, const std::string& key);
  const Rectangles& getMyMutiRander() const { return renderRects_; }
  void clearRander() { renderRects_.clear(); }
  // A stored rectangle text read back; a zero rectangle for a text that is not one.
  static platform::ui::Rect rectFromText(const std::string& text);

 private:
  Images signImages_;
  Images mutiImages_;
  Rectangles renderRects_;
};
