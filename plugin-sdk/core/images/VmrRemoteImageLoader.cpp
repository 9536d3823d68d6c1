/*
 * A request is checked and given an identity on the calling thread, entered in the operation list,
 * and then run on the serial queue. The list does not drive the work; it exists to turn away a
 * second request for the same identity, and an entry leaves it only after its download has ended.
 * The download checks its conditions again, because time may have passed in the queue, and posts
 * its notification as the last step.
 */
#include "plugin-sdk/core/images/VmrRemoteImageLoader.h"

#include <algorithm>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "plugin-sdk/core/images/VmrNamedOperation.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {

bool fileExists(const std::optional<std::string>& path) {
  return path && platform::FileManager::fileExistsAtPath(*path);
}

// The file's bytes by type; nothing for a type the loader does not store.
std::optional<platform::Data> encodedForType(const std::string& type, const platform::ui::BitmapImage& image,
                                             const platform::Data& fetched) {
  using platform::text::equalsIgnoreCase;
  // Types are compared ignoring case here, unlike in VmrLocalImageLoader, which decodes only the
  // lower-case texts.
  if (equalsIgnoreCase(type, "png")) return image.pngRepresentation();
  if (equalsIgnoreCase(type, "jpg") || equalsIgnoreCase(type, "jpeg")) return image.jpegRepresentation(1.0);
  // The fetched bytes are kept so that the frames remain for the animated decoding in
  // VmrLocalImageLoader.
  if (equalsIgnoreCase(type, "gif")) return fetched;
  return std::nullopt;
}

}  // namespace

std::string VmrRemoteImageLoader::sizedUrl(const std::string& url, long width, long height) {
  // Only two zeros leave the URL alone; width 100 with height 0 still goes through the image
  // service's form.
  return width == 0 && height == 0 ? url : VmrTools::getQiniuImageUrl(url, width, height);
}

std::shared_ptr<VmrRemoteImageLoader> VmrRemoteImageLoader::sharedVmrRemoteImageLoader() {
  static platform::ProcessInstance<VmrRemoteImageLoader> instance;
  // The constructor is private, so std::make_shared cannot reach it and the object is made with
  // new.
  return instance.get([] { return std::shared_ptr<VmrRemoteImageLoader>(new VmrRemoteImageLoader()); });
}

VmrRemoteImageLoader::VmrRemoteImageLoader() : queue_(platform::DispatchQueue::createSerial("VmrRemoteImageLoader")) {}

void VmrRemoteImageLoader::loadRemoteImageWithURL(const std::string& url, long width, long height,
                                                  const std::string& imageType, const std::string& notificationName) {
  // The prefix test lets "https" through as well as "http", in any letter case.
  if (url.empty() || !platform::text::hasPrefixIgnoreCase(url, "http")) return;
  if (imageType.empty() || notificationName.empty()) return;
  const std::string sized = sizedUrl(url, width, height);
  // A stored picture ends the request without a notification, so a caller should not wait for one
  // in that case.
  if (isImageDownloaded(sized, imageType)) return;
  // The identity covers the sized URL alone: the same picture in two sizes gives two downloads,
  // while type and notification name play no part.
  const auto identity = KVInterface_Crypt::Encode_md5(sized);
  if (!identity) return;
  const platform::Json info = {{kUrlKey, sized}, {kImageTypeKey, imageType}, {kNotificationNameKey, notificationName}};
  // The loader holds the operation in its list, so a strong reference in the block would tie the
  // two together in a cycle.
  std::weak_ptr<VmrRemoteImageLoader> weak = weak_from_this();
  auto operation = VmrNamedOperation::initWithInvocation(*identity, [weak, info] {
    if (auto self = weak.lock()) self->startDownloadImageWithInfo(info);
  });
  // Entered in the list before it is queued, so a request from another thread is already turned
  // away while this one waits.
  if (!addOperationOnce(operation)) return;
  queue_->async([weak, operation] {
    operation->start();
    // Runs after every outcome of the download, including the early returns; otherwise the
    // identity would stay listed and block later requests for it.
    if (auto self = weak.lock()) self->finished(operation);
  });
}

bool VmrRemoteImageLoader::addOperationOnce(const std::shared_ptr<VmrNamedOperation>& operation) {
  // Search and insertion share one lock; with two separate locks, two threads could both find no
  // match and both add.
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& queued : operations_)
    if (platform::text::equalsIgnoreCase(queued->identityId(), operation->identityId())) return false;
  operations_.push_back(operation);
  return true;
}

void VmrRemoteImageLoader::finished(const std::shared_ptr<VmrNamedOperation>& operation) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Compares the pointers, not the identities, so exactly this operation is removed.
  operations_.erase(std::remove(operations_.begin(), operations_.end(), operation), operations_.end());
}

std::vector<std::shared_ptr<VmrNamedOperation>> VmrRemoteImageLoader::operations() const {
  // The caller gets a copy made under the lock, which later changes to the list do not touch.
  std::lock_guard<std::mutex> lock(mutex_);
  return operations_;
}

void VmrRemoteImageLoader::startDownloadImageWithInfo(const platform::Json& info) {
  const std::string type = platform::value::getString(info, kImageTypeKey);
  const std::string url = platform::value::getString(info, kUrlKey);
  const std::string name = platform::value::getString(info, kNotificationNameKey);
  if (!VmrTools::networkAvailable()) {
    VMR_LOG("没有网络, 不下载图片");
    return;
  }
  const auto path = VmrTools::imagePathAtDocumentWithUrl(url, type);
  // Checked again on the queue, since the file may have been stored after the request was
  // accepted; this also ends without a notification.
  if (type.empty() || url.empty() || fileExists(path)) return;

  // The blocking request holds the serial queue, which is what keeps the downloads to one at a
  // time.
  auto result = platform::net::HTTPClient::shared()->sendSynchronousRequest(
      platform::net::URLRequest::requestWithURL(url, kFetchTimeout));
  if (result.data.empty()) {
    VMR_LOG_WARNING("图片下载失败 " + platform::loggableUrl(url) + " error " + std::to_string(result.errorCode()));
    return;
  }
  // Decoding is the test of the content for every type, GIF included: an error page with a body
  // gets past the check for empty data and stops here.
  auto image = platform::ui::BitmapImage::imageWithEncodedData(result.data);
  if (!image) {
    VMR_LOG("下载的数据不是图片 " + platform::loggableUrl(url));
    return;
  }
  if (auto bytes = encodedForType(type, *image, result.data); bytes && path) {
    // The folder is the path up to its last slash: "a/b/c.png" gives "a/b". It must exist before
    // the write.
    platform::FileManager::createDirectoryAtPath(path->substr(0, path->rfind('/')));
    if (!platform::FileManager::writeAtomically(*path, *bytes)) VMR_LOG_WARNING("图片写入失败 " + platform::loggableUrl(url));
  }
  // Posted after the write, so an observer that looks for a stored file finds it.
  platform::Notification notification;
  notification.name = name;
  platform::NotificationCenter::defaultCenter().postAsyncOnMain(std::move(notification));
}

// The URL is not sized here; to ask about a sized picture, pass the result of sizedUrl.
bool VmrRemoteImageLoader::isImageDownloaded(const std::string& url, const std::string& imageType) const {
  return fileExists(VmrTools::imagePathAtDocumentWithUrl(url, imageType));
}
