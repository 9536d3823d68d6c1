/*
 * Keeps one entry per URL, whose mere presence means that a load was started or has ended, so a
 * URL is not requested twice, even after a failure.
 */
#include "platform/web/layout/PageResources.h"

namespace platform::web {

void PageResources::markLoading(const std::string& url) { entries_.try_emplace(url); }

void PageResources::setStyleSheet(const std::string& url, std::optional<std::string> text) {
  Entry& e = entries_[url];
  e.done = true;
  e.text = std::move(text);
  // A failed load counts too.
  ++version_;
}

void PageResources::setImage(const std::string& url, std::shared_ptr<ui::BitmapImage> image) {
  Entry& e = entries_[url];
  e.done = true;
  e.image = std::move(image);
  ++version_;
}

void PageResources::request(Kind kind, const std::string& url) {
  if (url.empty() || entries_.count(url)) return;
  // The entry goes in before the requester runs, so a lookup made from inside it finds the URL
  // known and does not ask again.
  entries_.try_emplace(url);
  if (requester_) requester_(kind, url);
}

std::optional<std::string> PageResources::styleSheet(const std::string& url) {
  auto it = entries_.find(url);
  if (it == entries_.end()) {
    request(Kind::StyleSheet, url);
    return std::nullopt;
  }
  return it->second.text;
}

std::shared_ptr<ui::BitmapImage> PageResources::image(const std::string& url) {
  auto it = entries_.find(url);
  if (it == entries_.end()) {
    request(Kind::Image, url);
    return nullptr;
  }
  return it->second.image;
}

}  // namespace platform::web
