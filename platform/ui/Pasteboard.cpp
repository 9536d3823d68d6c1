/*
 * Keeps one process-wide set of texts, URLs and images. Each setter fills its own list, empties
 * the other two and ends in changed(), so at most one kind of content is left. reset() is the
 * exception: it empties everything and posts nothing.
 */
#include "platform/ui/Pasteboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessServices.h"

namespace platform::ui {

Pasteboard& Pasteboard::generalPasteboard() {
  static Pasteboard* p = [] {
    auto* pb = new Pasteboard();
    ProcessServices::add([pb] { pb->reset(); });
    return pb;
  }();
  return *p;
}

void Pasteboard::reset() {
  strings_.clear();
  urls_.clear();
  images_.clear();
  changeCount_ = 0;
}

// Runs once the lists are final, so observers that read them see the new content.
void Pasteboard::changed() {
  ++changeCount_;
  NotificationCenter::defaultCenter().post(kPasteboardChangedNotification, this);
}

// With only URLs stored, the first URL is handed out as the text.
std::optional<std::string> Pasteboard::string() const {
  if (!strings_.empty()) return strings_.front();
  if (!urls_.empty()) return urls_.front();
  return std::nullopt;
}

void Pasteboard::setString(const std::string& s) {
  strings_.assign(1, s);
  urls_.clear();
  images_.clear();
  changed();
}

void Pasteboard::setStrings(std::vector<std::string> s) {
  strings_ = std::move(s);
  urls_.clear();
  images_.clear();
  changed();
}

std::optional<std::string> Pasteboard::URL() const {
  if (urls_.empty()) return std::nullopt;
  return urls_.front();
}

void Pasteboard::setURL(const std::string& url) {
  urls_.assign(1, url);
  strings_.clear();
  images_.clear();
  changed();
}

void Pasteboard::setImage(std::shared_ptr<Image> image) {
  images_.clear();
  // A null image leaves all three lists empty and still counts as a change.
  if (image) images_.push_back(std::move(image));
  strings_.clear();
  urls_.clear();
  changed();
}

void Pasteboard::clear() {
  strings_.clear();
  urls_.clear();
  images_.clear();
  changed();
}

}  // namespace platform::ui
