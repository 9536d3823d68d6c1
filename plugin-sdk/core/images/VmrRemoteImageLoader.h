#pragma once
// Downloads the panel's pictures into the SDK's image folder, one download at
// a time, and announces each stored picture with the notification its caller
// names (posted with no object on the main queue).
//
// A picture is asked for by URL, size and type; width and height 0 use the
// URL as it is, other sizes the image service's sized URL (VmrTools
// getQiniuImageUrl), both for the download and for the file name (VmrTools
// imagePathAtDocumentWithUrl). Nothing is queued for a URL that is not http,
// a missing type or name, a picture already stored, or one already in the
// queue (its identity, the MD5 text of the sized URL, compared ignoring case;
// a running download counts as queued).
//
// A download fetches the bytes (30 s without progress ends it, so a silent
// server cannot stall the pictures behind it), decodes them and writes the
// file atomically by type: "png" as PNG, "jpg"/"jpeg" as JPEG at quality
// 1.0, "gif" as the fetched bytes; any other type writes nothing. The
// notification follows every decoded picture, written or not. No network, no
// bytes, or bytes that are no picture end it with a log line and no
// notification.
//
// One shared instance; loadRemoteImageWithURL may be called from any thread.
// The queued identities are guarded by one lock; downloads run on the
// loader's own serial queue.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform {
class DispatchQueue;
}
class VmrNamedOperation;

class VmrRemoteImageLoader : public std::enable_shared_from_this<VmrRemoteImageLoader> {
 public:
  // Keys of the download description handed to a queued download.
  static constexpr const char* kUrlKey = "VmrDownloadInfoKeyUrlStr";
  static constexpr const char* kImageTypeKey = "VmrDownloadInfoKeyImageType";
  static constexpr const char* kNotificationNameKey = "VmrDownloadInfoKeyNotifacationName";
  // Seconds without progress after which a download gives up.
  static constexpr double kFetchTimeout = 30;

  static std::shared_ptr<VmrRemoteImageLoader> sharedVmrRemoteImageLoader();

  void loadRemoteImageWithURL(const std::string& url, long width, long height, const std::string& imageType,
                              const std::string& notificationName);
  // One download by its description; run by the queued operation.
  void startDownloadImageWithInfo(const platform::Json& info);
  // The URL as downloaded and named: itself for width and height 0, else the image service's sized URL.
  static std::string sizedUrl(const std::string& url, long width, long height);
  // Whether the file for the URL (as given) and the type exists.
  bool isImageDownloaded(const std::string& url, const std::string& imageType) const;

  // The operations queued or running, oldest first.
  std::vector<std::shared_ptr<VmrNamedOperation>> operations() const;

  VmrRemoteImageLoader(const VmrRemoteImageLoader&) = delete;
  VmrRemoteImageLoader& operator=(const VmrRemoteImageLoader&) = delete;

 private:
  VmrRemoteImageLoader();
  // Queues the operation unless one with its identity is queued; both under the lock.
  bool addOperationOnce(const std::shared_ptr<VmrNamedOperation>& operation);
  void finished(const std::shared_ptr<VmrNamedOperation>& operation);

  std::shared_ptr<platform::DispatchQueue> queue_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<VmrNamedOperation>> operations_;
};
