/*
 * Carries one download through its states while an HTTP operation does the transfer and reports
 * back by callback. Each start gives its callbacks a weak reference and a generation number, and
 * reports from another generation are dropped. Suspending or cancelling only asks the transfer to
 * stop; stopping_ then stays set until ended() hears of it, and the restart or the cancellation is
 * completed there. Ends that are announced go through finish(), which informs the delegate and
 * then the session, while abandon() and the destructor stop silently.
 */
#include "platform/net/URLSessionDownloadTask.h"

#include <cstdio>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/DownloadValidator.h"
#include "platform/net/URLSession.h"

namespace platform::net {

namespace {
// A missing file counts as 0 bytes, so callers treat it like an empty one.
std::int64_t fileSize(const std::string& path) {
  auto size = FileManager::fileSizeAtPath(path);
  return size ? static_cast<std::int64_t>(*size) : 0;
}

// "/a/b.part" gives "b.part", and a path without a slash comes back whole.
std::string fileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* stateName(URLSessionDownloadTask::State state) {
  switch (state) {
    case URLSessionDownloadTask::State::Running: return "running";
    case URLSessionDownloadTask::State::Suspended: return "suspended";
    case URLSessionDownloadTask::State::Canceling: return "canceling";
    case URLSessionDownloadTask::State::Completed: return "completed";
  }
  return "";
}
}  // namespace

URLSessionDownloadTask::URLSessionDownloadTask(std::weak_ptr<URLSession> session, std::uint64_t identifier,
                                               URLRequest request, std::string partialPath)
    : session_(std::move(session)), identifier_(identifier), request_(std::move(request)),
      partialPath_(std::move(partialPath)) {}

// The transfer's callbacks hold weak references, so an end reported after this point finds no
// task.
URLSessionDownloadTask::~URLSessionDownloadTask() {
  if (operation_) operation_->cancel();
  if (state_ != State::Completed && !keepPartialFile_) removePartialFile();
}

std::string URLSessionDownloadTask::description() const {
  return "<URLSessionDownloadTask " + std::to_string(identifier_) + ": " + stateName(state_) + ", " +
         std::to_string(received_) + " bytes>";
}

// The validator goes with the bytes it describes; left behind, it could be paired with a later
// file at the same path.
void URLSessionDownloadTask::removePartialFile() {
  std::remove(partialPath_.c_str());
  download::removeValidator(partialPath_);
}

// The state turns Running even while the old transfer is still stopping; ended() needs both that
// state and resumeWhenStopped_ to start again.
void URLSessionDownloadTask::resume() {
  if (state_ != State::Suspended) return;
  state_ = State::Running;
  if (stopping_) {
    resumeWhenStopped_ = true;  // the last transfer still has the file open
    return;
  }
  start();
}

void URLSessionDownloadTask::start() {
  auto session = session_.lock();
  if (!session || session->isInvalidated()) return;
  const std::uint64_t generation = ++generation_;
  // Bytes already on disk are the baseline for progress: with 1000 kept, a first report of 1500
  // counts as 500 written.
  received_ = fileSize(partialPath_);
  std::weak_ptr<URLSessionDownloadTask> weak = weak_from_this();
  operation_ = session->client()->downloadTask(
      request_, partialPath_,
      [weak, generation](std::int64_t soFar, std::int64_t expected) {
        if (auto self = weak.lock()) self->progressed(generation, soFar, expected);
      },
      [weak, generation](const DownloadResult& result) {
        if (auto self = weak.lock()) self->ended(generation, result);
      });
}

void URLSessionDownloadTask::suspend() {
  if (state_ != State::Running) return;
  state_ = State::Suspended;
  // Withdraws a resume() made while the previous transfer was still stopping, so its end does not
  // start a new one.
  resumeWhenStopped_ = false;
  stopTransfer();
}

bool URLSessionDownloadTask::stopTransfer() {
  if (!operation_) return false;
  // Set before cancel(), so that an end reported from inside that call is already recognised as a
  // stop.
  stopping_ = true;
  auto operation = std::move(operation_);
  operation->cancel();
  return true;
}

void URLSessionDownloadTask::cancel() {
  if (state_ == State::Canceling || state_ == State::Completed) return;
  state_ = State::Canceling;
  resumeWhenStopped_ = false;
  if (stopTransfer()) return;  // ended() finishes once the transfer has closed the file
  // A transfer stopped by an earlier suspend() has yet to report, and ended() will find the state
  // Canceling; posting an end here as well would compete with it.
  if (stopping_) return;
  // Nothing is transferring: the end is told on the next turn, as always.
  std::weak_ptr<URLSessionDownloadTask> weak = weak_from_this();
  const std::uint64_t generation = generation_;
  RunLoop::main().post([weak, generation] {
    auto self = weak.lock();
    // The empty result is enough because ended() does not read it when cancelling. abandon()
    // changes the generation, which turns this block into a no-op.
    if (self && self->generation_ == generation && self->state_ == State::Canceling) self->ended(generation, {});
  });
}

void URLSessionDownloadTask::cancelByProducingResumeData(ResumeDataHandler handler) {
  if (state_ == State::Canceling || state_ == State::Completed) {
    if (handler) RunLoop::main().post([handler] { handler(std::nullopt); });
    return;
  }
  // Both fields must be set before cancel(), since ended() reads them to decide what becomes of
  // the file.
  keepPartialFile_ = true;
  resumeDataHandler_ = std::move(handler);
  cancel();
}

void URLSessionDownloadTask::progressed(std::uint64_t generation, std::int64_t soFar, std::int64_t expected) {
  // After a quick suspend() and resume() the state is Running and the generation unchanged, so
  // stopping_ is what silences the old transfer.
  if (generation != generation_ || state_ != State::Running || stopping_) return;
  // A file that started over counts from nothing.
  const std::int64_t written = soFar >= received_ ? soFar - received_ : soFar;
  received_ = soFar;
  expected_ = expected;
  if (written <= 0) return;
  // Keeps the task alive should the delegate drop the last other reference to it.
  auto self = shared_from_this();
  auto session = session_.lock();
  if (!session || session->isInvalidated()) return;
  if (auto delegate = session->delegate()) delegate->didWriteData(*session, *this, written, soFar, expected);
}

void URLSessionDownloadTask::ended(std::uint64_t generation, const DownloadResult& result) {
  if (generation != generation_) return;
  auto self = shared_from_this();
  operation_ = nullptr;
  // A stopped transfer is handled here whatever its result says, even if it managed to complete
  // before the stop took hold.
  if (stopping_ || state_ == State::Canceling) {
    stopping_ = false;
    if (state_ == State::Running && resumeWhenStopped_) {
      resumeWhenStopped_ = false;
      start();
      return;
    }
    if (state_ != State::Canceling) return;  // suspended: the file waits for resume()
    std::optional<URLSessionResumeData> data;
    if (keepPartialFile_) {
      const std::int64_t bytes = fileSize(partialPath_);
      if (bytes > 0)
        data = URLSessionResumeData{request_.url, fileName(partialPath_), download::readValidator(partialPath_), bytes};
      else
        removePartialFile();
    } else {
      removePartialFile();
    }
    // Moved out and cleared before the call, so the handler runs once; it hears before the
    // delegate learns of the cancellation.
    auto handler = std::move(resumeDataHandler_);
    resumeDataHandler_ = nullptr;
    if (handler) handler(data);
    return finish(NetError::make(errc::kCancelled, "", request_.url));
  }
  if (result.response) response_ = result.response;
  if (result.ok()) {
    received_ = result.length;
    auto session = session_.lock();
    if (session && !session->isInvalidated())
      if (auto delegate = session->delegate()) delegate->didFinishDownloadingToURL(*session, *this, partialPath_);
    // The delegate has to move or copy the file during the call above, because it is deleted as
    // soon as that returns.
    removePartialFile();
    return finish(std::nullopt);
  }
  removePartialFile();
  finish(result.error);
}

void URLSessionDownloadTask::finish(const std::optional<NetError>& error) {
  // Set before the delegate is called, so a resume() or cancel() made from there does nothing.
  state_ = State::Completed;
  error_ = error;
  auto self = shared_from_this();
  auto session = session_.lock();
  if (!session || session->isInvalidated()) return;
  if (auto delegate = session->delegate()) delegate->didCompleteWithError(*session, *this, error);
  session->taskEnded(this);
}

void URLSessionDownloadTask::abandon() {
  // Raised before cancel(), so even an end reported from inside that call is ignored.
  ++generation_;  // whatever the transfer still reports is not passed on
  if (operation_) {
    auto operation = std::move(operation_);
    operation->cancel();
  }
  resumeDataHandler_ = nullptr;
  if (state_ != State::Completed && !keepPartialFile_) removePartialFile();
  state_ = State::Completed;
}

}  // namespace platform::net
