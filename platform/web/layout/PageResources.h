#pragma once
// What a document's style and paint need of its loaded subresources: the
// texts of its style sheets and the decoded bitmaps of its images, by
// absolute URL. The engine fills it as loads end; the layout and the painter
// read it, and ask for what they need that nothing loads yet (a background
// image, an @import). One per document; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/ui/graphics/BitmapImage.h"

namespace platform::web {

class PageResources {
 public:
  enum class Kind { StyleSheet, Image };

  // Called (once per URL) for a resource asked for that is not known yet.
  void setRequester(std::function<void(Kind kind, const std::string& url)> requester) {
    requester_ = std::move(requester);
  }

  // A load of `url` started: later requests for it start nothing.
  void markLoading(const std::string& url);
  // A load ended: the sheet's text, or nothing when it failed.
  void setStyleSheet(const std::string& url, std::optional<std::string> text);
  // A load ended: the decoded image, or null when it failed or did not decode.
  void setImage(const std::string& url, std::shared_ptr<ui::BitmapImage> image);

  // What is there now; a URL not known yet is asked for.
  std::optional<std::string> styleSheet(const std::string& url);
  std::shared_ptr<ui::BitmapImage> image(const std::string& url);
  // Whether a load of the URL started or ended.
  bool known(const std::string& url) const { return entries_.count(url) != 0; }

  // Counts the resources that arrived; the layout is out of date when it changed.
  std::uint64_t version() const { return version_; }

 private:
  struct Entry {
    bool done = false;
    std::optional<std::string> text;
    std::shared_ptr<ui::BitmapImage> image;
  };
  void request(Kind kind, const std::string& url);

  std::unordered_map<std::string, Entry> entries_;
  std::function<void(Kind, const std::string&)> requester_;
  std::uint64_t version_ = 0;
};

}  // namespace platform::web
