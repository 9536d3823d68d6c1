/*
 * Declares three separate lists with one change counter, read by front item or as a whole.
 * strings() and images() return references to the live vectors, so a later setter changes what the
 * caller sees; copy them to keep a state.
 */
#pragma once
// The general pasteboard: texts, URLs and images.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace platform::ui {

inline constexpr const char* kPasteboardChangedNotification = "UIPasteboardChangedNotification";

class Pasteboard {
 public:
  static Pasteboard& generalPasteboard();

  std::optional<std::string> string() const;
  void setString(const std::string& s);
  const std::vector<std::string>& strings() const { return strings_; }
  void setStrings(std::vector<std::string> s);
  std::optional<std::string> URL() const;
  void setURL(const std::string& url);
  std::shared_ptr<Image> image() const { return images_.empty() ? nullptr : images_.front(); }
  void setImage(std::shared_ptr<Image> image);
  const std::vector<std::shared_ptr<Image>>& images() const { return images_; }
  // Looks at the texts alone: after setURL() it is false, although string() still returns the URL.
  bool hasStrings() const { return !strings_.empty(); }
  bool hasURLs() const { return !urls_.empty(); }
  bool hasImages() const { return !images_.empty(); }
  // Grows with every change; posts kPasteboardChangedNotification.
  long changeCount() const { return changeCount_; }
  void clear();
  // Sets the counter back to zero too, so counts from before and after it cannot be compared.
  void reset();

 private:
  void changed();
  std::vector<std::string> strings_;
  std::vector<std::string> urls_;
  std::vector<std::shared_ptr<Image>> images_;
  long changeCount_ = 0;
};

}  // namespace platform::ui
