/*
 * Finds a picture for a URL in memory, then on disk, then over HTTP, and hands it to whoever
 * asked. setImage shows the placeholder and goes through request, which notes the view's newest
 * URL and calls loadImage; finish then answers the callers gathered for a download. The maps
 * behind this have no lock, so calls and download answers must stay on one thread.
 */
#include "platform/ui/ImageCache.h"

#include <openssl/evp.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/net/HTTPClient.h"

namespace platform::ui {
namespace {

constexpr const char* kLog = "ui";

bool loadable(const std::string& url) {
  auto parsed = Url::parse(url);
  if (!parsed || !parsed->hasAuthority()) return false;
  std::string scheme = text::toLowerAscii(parsed->scheme());
  return scheme == "http" || scheme == "https";
}

// Each byte gives two digits, high half first, so 0xa7 becomes a7 and the 32-byte digest a
// 64-character name, whatever the URL's length or slashes.
std::string sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0x0f]);
  }
  return out;
}

}  // namespace

std::shared_ptr<ImageCache> ImageCache::shared() {
  static ProcessInstance<ImageCache> instance;
  return instance.get([] { return std::make_shared<ImageCache>(); });
}

std::string ImageCache::diskPathFor(const std::string& url) const {
  return sandbox::caches() + "/" + kFolderName + "/" + sha256Hex(url);
}

std::shared_ptr<Image> ImageCache::cachedImage(const std::string& url) {
  auto known = memory_.find(url);
  if (known != memory_.end()) return known->second;
  auto bytes = FileManager::contentsAtPath(diskPathFor(url));
  if (!bytes) return nullptr;
  // A file that does not decode counts as a miss, so loadImage downloads the picture again and a
  // good answer replaces the file.
  auto image = Image::imageWithData(*bytes);
  if (image) memory_[url] = image;
  return image;
}

void ImageCache::loadImage(const std::string& url, Completion completion) {
  if (!loadable(url)) {
    log::write(kLog, __func__, __LINE__, "a picture address that is not http or https was not loaded");
    RunLoop::main().post([completion] {
      if (completion) completion(nullptr);
    });
    return;
  }
  if (auto image = cachedImage(url)) {
    // Posted rather than called here, so a cached picture, like a refused address, answers through
    // the run loop and not from inside loadImage.
    RunLoop::main().post([completion, image] {
      if (completion) completion(image);
    });
    return;
  }
  auto& waiting = waiting_[url];
  waiting.completions.push_back(std::move(completion));
  // The first caller makes the count 1 and starts the download; a second makes it 2 and just
  // waits. An empty completion is counted too, and finish skips it.
  if (waiting.completions.size() > 1) return;  // a download for the URL is on its way
  ++downloads_;
  std::weak_ptr<ImageCache> weak = weak_from_this();
  net::HTTPClient::shared()->dataTask(net::URLRequest(url), [weak, url](const net::HTTPResult& result) {
    auto self = weak.lock();
    if (!self) return;
    std::shared_ptr<Image> image;
    if (result.ok() && result.statusCode() >= 200 && result.statusCode() < 300) image = Image::imageWithData(result.data);
    // Bytes reach the disk only once they have decoded, so an error page sent with status 200 is
    // not kept.
    if (image) {
      FileManager::createDirectoryAtPath(sandbox::caches() + "/" + kFolderName);
      FileManager::writeAtomically(self->diskPathFor(url), result.data);
      self->memory_[url] = image;
    } else {
      log::write(kLog, __func__, __LINE__,
                 "a picture could not be had (status " + std::to_string(result.statusCode()) + ", error " +
                     std::to_string(result.errorCode()) + ")");
    }
    self->finish(url, image);
  });
}

void ImageCache::finish(const std::string& url, std::shared_ptr<Image> image) {
  auto it = waiting_.find(url);
  if (it == waiting_.end()) return;
  // Moved out and erased before the calls, since a completion may ask for the same URL again and
  // change waiting_. After a failure, such a call finds no waiting entry and starts a new
  // download.
  auto completions = std::move(it->second.completions);
  waiting_.erase(it);
  for (auto& completion : completions)
    if (completion) completion(image);
}

void ImageCache::request(const void* view, const std::string& url, std::function<void(std::shared_ptr<Image>)> apply) {
  latest_[view] = url;
  std::weak_ptr<ImageCache> weak = weak_from_this();
  loadImage(url, [weak, view, url, apply](std::shared_ptr<Image> image) {
    auto self = weak.lock();
    if (!self) return;
    // If a view asks for A and then B, A's answer finds B here and is dropped, while B's entry
    // stays. A null image erases the entry but skips apply, so the placeholder remains.
    auto it = self->latest_.find(view);
    if (it == self->latest_.end() || it->second != url) return;  // the view asked for another picture since
    self->latest_.erase(it);
    if (image) apply(image);
  });
}

void ImageCache::setImage(const std::shared_ptr<ImageView>& view, const std::string& url,
                          std::shared_ptr<Image> placeholder) {
  if (!view) return;
  view->setImage(std::move(placeholder));
  // Held weakly, so a slow download does not keep the view alive.
  std::weak_ptr<ImageView> weakView = view;
  request(view.get(), url, [weakView](std::shared_ptr<Image> image) {
    if (auto v = weakView.lock()) v->setImage(image);
  });
}

void ImageCache::setImage(const std::shared_ptr<Button>& button, const std::string& url, unsigned state,
                          std::shared_ptr<Image> placeholder) {
  if (!button) return;
  button->setImage(std::move(placeholder), state);
  std::weak_ptr<Button> weakButton = button;
  request(button.get(), url, [weakButton, state](std::shared_ptr<Image> image) {
    if (auto b = weakButton.lock()) b->setImage(image, state);
  });
}

}  // namespace platform::ui
