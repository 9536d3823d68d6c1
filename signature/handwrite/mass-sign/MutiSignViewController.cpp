/*
 * Cuts the commitment into characters and turns the finished drawings into a stored, announced
 * result. A subclass calls useCommitment at the start and storeResult on confirm; storeResult runs
 * compose, fits the picture twice with scaleImage, writes both through the saveImage overloads
 * into the dictionary for myId_ and then posts the notice.
 */
#include "signature/handwrite/mass-sign/MutiSignViewController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "signature/handwrite/public/DeviceInfo.h"
#include "signature/handwrite/public/SignBundle.h"
#include "signature/handwrite/public/SignNotice.h"
#include "signature/handwrite/public/SignPictures.h"

namespace ui = platform::ui;

// No commitment means the default text, but an empty one is kept and gives no characters. The old
// list is cleared, so a second call replaces it.
void MutiSignViewController::useCommitment(const std::optional<std::string>& commitment) {
  commitment_ = commitment ? *commitment : kDefaultCommitment;
  characters_.clear();
  const std::size_t n = platform::text::utf16Length(commitment_);
  for (std::size_t i = 0; i < n; ++i) characters_.push_back(platform::text::utf16Substring(commitment_, i, 1));
}

ui::Rect MutiSignViewController::screenRect(int orientation) const {
  if (myRect_.width() < 5 || myRect_.height() < 5) return DeviceInfo().getXssScreenOri(0, orientation);
  return myRect_;
}

// Measures in a first pass, then draws with x1 and x2 reset as the pens of the two lines. With
// lineMax 2 and pictures 10 by 20, 10 by 30 and 10 by 25, the canvas is 20 by 55 and the pictures
// sit at y 10, 0 and 30. A null entry is skipped but still uses up its place in the line.
std::shared_ptr<ui::Image> MutiSignViewController::compose(const std::vector<std::shared_ptr<ui::Image>>& characters,
                                                           int lineMax) {
  double h1 = 0, h2 = 0, x1 = 0, x2 = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (!characters[i]) continue;
    const ui::Size s = characters[i]->size();
    if (static_cast<int>(i) < lineMax) {
      h1 = std::max(h1, s.height);
      x1 += s.width;
    } else {
      h2 = std::max(h2, s.height);
      x2 += s.width;
    }
  }
  auto context = ui::GraphicsContext::createBitmap({std::max(x1, x2), h1 + h2}, 1);
  if (!context) return nullptr;
  x1 = x2 = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (!characters[i]) continue;
    auto bitmap = ui::render::bitmapFor(*characters[i]);
    const ui::Size s = characters[i]->size();
    if (!bitmap) continue;
    if (static_cast<int>(i) < lineMax) {
      context->drawImage(*bitmap, ui::Rect(x1, h1 - s.height, s.width, s.height));
      x1 += s.width;
    } else {
      context->drawImage(*bitmap, ui::Rect(x2, h1 + h2 - s.height, s.width, s.height));
      x2 += s.width;
    }
  }
  return ui::render::imageFor(*context->makeImage());
}

std::shared_ptr<ui::Image> MutiSignViewController::scaleImage(const std::shared_ptr<ui::Image>& image, ui::Size size) {
  return sign_pictures::fit(image, size);
}

void MutiSignViewController::saveImage(const std::shared_ptr<ui::Image>& image) {
  if (!myConfig_ || !image) return;
  myConfig_->signDictionaryFor(myId_)->set("SignImageMg", image);
}

// Without a configuration or a picture nothing is written. The sides are stored as text with the
// fraction cut off.
void MutiSignViewController::saveImage(const std::shared_ptr<ui::Image>& image, float width, float height) {
  if (!myConfig_ || !image) return;
  auto sign = myConfig_->signDictionaryFor(myId_);
  sign->set("SignImage", image);
  sign->set("signImageWidth", std::to_string(static_cast<int>(width)));
  sign->set("signImageHeight", std::to_string(static_cast<int>(height)));
}

bool MutiSignViewController::storeResult(const std::vector<std::shared_ptr<ui::Image>>& characters) {
  if (lineMax_ == 0) lineMax_ = kDefaultLineMax;
  if (scaleValue_ == 0) scaleValue_ = 1.0f;
  auto picture = compose(characters, lineMax_);
  std::shared_ptr<ui::Image> small, large;
  if (picture) {
    // Each side below 1 is half the picture's.
    ui::Size target = signImageSize_;
    // Each side is chosen by itself: a 600 by 80 picture with a set size of 200 by 0 gets the
    // target 200 by 40, and at scale 2 the large one gets 400 by 80.
    if (target.width < 1) target.width = picture->size().width / 2;
    if (target.height < 1) target.height = picture->size().height / 2;
    small = scaleImage(picture, target);
    large = scaleImage(picture, {target.width * scaleValue_, target.height * scaleValue_});
  }
  if (!small || !large) {
    APP_LOG_WARNING("signature", "the mass signature's picture could not be made; nothing is stored");
    sign_bundle::alert(kNoPictureTitle, "确定");
    return false;
  }
  saveImage(small);
  const ui::Size s = small ? small->size() : ui::Size{};
  // The sides recorded beside the large picture are those of the small one.
  saveImage(large, static_cast<float>(s.width), static_cast<float>(s.height));
  if (!myMessage_ || myMessage_->empty()) myMessage_ = kDefaultMessage;
  auto objects = ConfigDictionary::create();
  objects->set("myimage", small);
  // Posted after both saves, so a receiver can already read what they stored.
  sign_notice::post(*myMessage_, platform::Json::object(), objects, this);
  return true;
}
