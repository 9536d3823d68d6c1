#pragma once
// The image download cache behind image views and buttons: a picture's URL
// to an image, from memory, else from a file under Library/Caches (named by
// a digest of the URL, never by its text), else from the network, one
// download per URL however many views ask. Answers come on the main queue.
//
// setImage(view, url, placeholder) shows the placeholder at once and the
// picture when it arrives; a view given another URL meanwhile keeps the
// latest one (a late answer for an older URL is dropped). Only http and
// https URLs are loaded: any other address, a failed download, an error
// status or bytes that do not decode leave the placeholder and a log line.
//
// Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace platform::ui {

class ImageCache : public std::enable_shared_from_this<ImageCache> {
 public:
  static constexpr const char* kFolderName = "ImageCache";
  using Completion = std::function<void(std::shared_ptr<Image> image)>;

  static std::shared_ptr<ImageCache> shared();

  // The picture of `url`, on the main queue (null when it cannot be had).
  void loadImage(const std::string& url, Completion completion);
  // The picture when memory or the disk holds it, without loading.
  std::shared_ptr<Image> cachedImage(const std::string& url);
  void setImage(const std::shared_ptr<ImageView>& view, const std::string& url, std::shared_ptr<Image> placeholder);
  void setImage(const std::shared_ptr<Button>& button, const std::string& url, unsigned state,
                std::shared_ptr<Image> placeholder);

  // The file a URL's picture is kept in.
  std::string diskPathFor(const std::string& url) const;
  void clearMemory() { memory_.clear(); }
  // Downloads started so far (for tests).
  int downloadsStarted() const { return downloads_; }

 private:
  struct Waiting {
    std::vector<Completion> completions;
  };
  void finish(const std::string& url, std::shared_ptr<Image> image);
  // Asks for `url` on behalf of a view: `apply` runs only if the view's latest URL is still `url`.
  void request(const void* view, const std::string& url, std::function<void(std::shared_ptr<Image>)> apply);

  std::map<std::string, std::shared_ptr<Image>> memory_;
  std::map<std::string, Waiting> waiting_;
  std::map<const void*, std::string> latest_;
  int downloads_ = 0;
};

}  // namespace platform::ui
