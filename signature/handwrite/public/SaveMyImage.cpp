/*
 * Stores images and rectangle texts by key and parses such a text back as four numbers with "#"
 * between them.
 */
#include "signature/handwrite/public/SaveMyImage.h"

#include <cstdio>
#include <cstdlib>

void SaveMyImage::saveSignImage(std::shared_ptr<platform::ui::Image> image, const std::string& key) {
  if (image) signImages_[key] = std::move(image);
}

void SaveMyImage::savexxImage(std::shared_ptr<platform::ui::Image> image, const std::string& key) {
  if (image) mutiImages_[key] = std::move(image);
}

void SaveMyImage::saveRander(const platform::ui::Rect& rect, const std::string& key) {
  char text[160];
  std::snprintf(text, sizeof text, "%f#%f#%f#%f", rect.x(), rect.y(), rect.width(), rect.height());
  renderRects_[key] = text;
}

platform::ui::Rect SaveMyImage::rectFromText(const std::string& text) {
  double v[4] = {0, 0, 0, 0};
  const char* p = text.c_str();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    v[i] = std::strtod(p, &end);
    // strtod leaves end at p when it finds no number, as for an empty text.
    if (end == p) return {};
    p = end;
    if (i < 3) {
      // The fourth number needs no separator. "1#2#3" ends where the third "#" is expected and
      // gives the zero rectangle.
      if (*p != '#') return {};
      ++p;
    }
  }
  return platform::ui::Rect(v[0], v[1], v[2], v[3]);
}
