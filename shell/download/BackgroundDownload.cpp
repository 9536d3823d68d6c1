/*
 * Wraps one URL session and the latest task made from it. Begin and resume both fetch the session
 * through defaultSession, then pass a new task to startTask, which stores and starts it. Events
 * travel back from the session through SessionDelegate to whatever download delegate is set at
 * that moment. The object has to be owned by a shared_ptr, since the session's delegate finds it
 * through a weak pointer.
 */
#include "shell/download/BackgroundDownload.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

namespace {
constexpr const char* kLog = "BackgroundDownload";
}  // namespace

// Hands the session's calls to the owner's download delegate of the moment.
class BackgroundDownload::SessionDelegate : public platform::net::URLSessionDownloadDelegate {
 public:
  explicit SessionDelegate(std::weak_ptr<BackgroundDownload> owner) : owner_(std::move(owner)) {}

  void didFinishDownloadingToURL(platform::net::URLSession& session, platform::net::URLSessionDownloadTask& task,
                                 const std::string& location) override {
    if (auto d = target()) d->didFinishDownloadingToURL(session, task, location);
  }
  void didWriteData(platform::net::URLSession& session, platform::net::URLSessionDownloadTask& task,
                    std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                    std::int64_t totalBytesExpectedToWrite) override {
    if (auto d = target()) d->didWriteData(session, task, bytesWritten, totalBytesWritten, totalBytesExpectedToWrite);
  }
  void didCompleteWithError(platform::net::URLSession& session, platform::net::URLSessionDownloadTask& task,
                            const std::optional<platform::net::NetError>& error) override {
    if (auto d = target()) d->didCompleteWithError(session, task, error);
  }

 private:
  // Once the owner's destructor has begun, lock() gives null, so events raised by its cancelling
  // reach nobody. The returned shared_ptr keeps the delegate alive during the call, even if the
  // delegate replaces itself on the owner.
  std::shared_ptr<platform::net::URLSessionDownloadDelegate> target() const {
    auto owner = owner_.lock();
    return owner ? owner->downloadDelegate_ : nullptr;
  }
  std::weak_ptr<BackgroundDownload> owner_;
};

std::shared_ptr<BackgroundDownload> BackgroundDownload::create() {
  // The constructor is private, so make_shared can't reach it.
  return std::shared_ptr<BackgroundDownload>(new BackgroundDownload());
}

BackgroundDownload::~BackgroundDownload() {
  // This also covers a task that setDownloadTask brought in from another session.
  if (downloadTask_) downloadTask_->cancel();
  resourcePath_.clear();
  downloadDelegate_.reset();
  taskIdentity_.clear();
  downloadTask_.reset();
  if (session_) session_->invalidateAndCancel();
}

std::shared_ptr<platform::net::URLSession> BackgroundDownload::defaultSession() {
  if (!session_) {
    session_ = platform::net::URLSession::sessionWithDelegate(std::make_shared<SessionDelegate>(weak_from_this()));
    dbqueue_ = KVInterface_DataBaseQueue::initWithPath(platform::sandbox::documents() + "/", kDatabaseFileName);
  }
  return session_;
}

void BackgroundDownload::startTask(std::shared_ptr<platform::net::URLSessionDownloadTask> task) {
  downloadTask_ = std::move(task);
  // A null task is stored as well, which is how beginDownload comes to return false.
  if (downloadTask_) downloadTask_->resume();
}

bool BackgroundDownload::beginDownload() {
  startTask(defaultSession()->downloadTaskWithURL(resourcePath_));
  return downloadTask_ != nullptr;
}

void BackgroundDownload::resumeDownload(const platform::net::URLSessionResumeData& resumeData) {
  startTask(defaultSession()->downloadTaskWithResumeData(resumeData));
}

void BackgroundDownload::suspendDownload() {
  if (downloadTask_) downloadTask_->suspend();
}

void BackgroundDownload::cancelDownload() {
  // The cancelled task stays in downloadTask_ until another one replaces it.
  if (downloadTask_) downloadTask_->cancel();
}

void BackgroundDownload::dataByCancelDownload(ResumeDataHandler handler) {
  if (!downloadTask_) {
    // Posted rather than called at once, so on the main thread the handler runs after this method
    // has returned.
    if (handler) platform::RunLoop::main().post([handler] { handler(std::nullopt); });
    return;
  }
  APP_LOG(kLog, "cancel keeping resume data: " + downloadTask_->description());
  // The callback captures the handler but not this object, so it doesn't depend on the object
  // still being there.
  downloadTask_->cancelByProducingResumeData(
      [handler](const std::optional<platform::net::URLSessionResumeData>& data) {
        // A copy of the data goes to the caller; the log names only its size.
        std::optional<platform::net::URLSessionResumeData> copy = data;
        APP_LOG(kLog, copy ? "resume data kept: " + std::to_string(copy->bytes) + " bytes" : "no resume data");
        if (handler) handler(copy);
      });
}
