#pragma once
// A URL session for downloads: its own HTTP client (one queue of requests)
// and a delegate that hears about every task on the main queue. The session
// holds its delegate strongly, as the platform's does, until it is
// invalidated; invalidating (or letting the session go) cancels its tasks
// without another call to the delegate. It also holds each task until the
// task ends, so a task its maker let go of still finishes.
//
// Partial files live in the session's download folder, tmp/URLSessionDownloads
// under the sandbox; resume data names its file there, and data naming
// anything else (another folder, "..") starts the download afresh.
//
// Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HTTPClient.h"
#include "platform/net/URLSessionDownloadDelegate.h"
#include "platform/net/URLSessionDownloadTask.h"

namespace platform::net {

class URLSession : public std::enable_shared_from_this<URLSession> {
 public:
  static constexpr const char* kDownloadFolderName = "URLSessionDownloads";

  // The default configuration; callbacks on the main queue.
  static std::shared_ptr<URLSession> sessionWithDelegate(std::shared_ptr<URLSessionDownloadDelegate> delegate);
  ~URLSession();

  std::shared_ptr<URLSessionDownloadDelegate> delegate() const { return delegate_; }
  const std::shared_ptr<HTTPClient>& client() const { return client_; }
  bool isInvalidated() const { return invalidated_; }
  // The folder of the partial files (made when needed).
  static std::string downloadFolder();

  // A suspended task (resume() starts it); after invalidation, none.
  std::shared_ptr<URLSessionDownloadTask> downloadTaskWithURL(const std::string& url);
  std::shared_ptr<URLSessionDownloadTask> downloadTaskWithRequest(const URLRequest& request);
  // Continues the partial file the data names, with the validator it carries.
  std::shared_ptr<URLSessionDownloadTask> downloadTaskWithResumeData(const URLSessionResumeData& resumeData);

  // Cancels every task and lets the delegate go.
  void invalidateAndCancel();

 private:
  URLSession() = default;
  std::shared_ptr<URLSessionDownloadTask> makeTask(const URLRequest& request, const std::string& partialPath);

  std::shared_ptr<URLSessionDownloadDelegate> delegate_;
  std::shared_ptr<HTTPClient> client_;
  friend class URLSessionDownloadTask;
  // A task that ended leaves the session.
  void taskEnded(const URLSessionDownloadTask* task);
  // Held until they end, as the platform's session holds its tasks.
  std::vector<std::shared_ptr<URLSessionDownloadTask>> tasks_;
  std::uint64_t nextIdentifier_ = 1;
  bool invalidated_ = false;
};

}  // namespace platform::net
