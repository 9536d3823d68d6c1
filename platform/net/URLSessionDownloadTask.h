#pragma once
// One download of a URL session into a partial file of its own, on the HTTP
// client's download tasks. A task is made suspended; resume() starts it.
//
// suspend() stops the transfer and keeps the partial file (and its
// validator); resume() continues it with Range and If-Range, so a file that
// changed on the server starts over. cancel() ends the task and removes the
// partial file. cancelByProducingResumeData() ends it too but keeps the
// partial file, and hands the resume data (the address, the partial file's
// name and the validator the server gave) to its handler once the transfer
// has stopped and the file is closed; no data when no byte had arrived. The
// session's downloadTaskWithResumeData continues from such data.
//
// Deviation from the platform: a reply outside 200-299 ends the task with
// -1011 (the response kept) instead of handing the error page over as the
// downloaded file.
//
// Main thread: every call, the delegate's calls and the handler.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/HTTPClient.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace platform::net {

class URLSession;

// What a cancelled download needs to continue: a small value to keep.
struct URLSessionResumeData {
  std::string url;              // the address being downloaded
  std::string partialFileName;  // the partial file, in the session's download folder
  std::string validator;        // the server's ETag or Last-Modified for those bytes; may be empty
  std::int64_t bytes = 0;       // bytes in the partial file when the data was made
};

class URLSessionDownloadTask : public std::enable_shared_from_this<URLSessionDownloadTask> {
 public:
  enum class State { Running = 0, Suspended = 1, Canceling = 2, Completed = 3 };
  using ResumeDataHandler = std::function<void(const std::optional<URLSessionResumeData>& resumeData)>;

  ~URLSessionDownloadTask();

  std::uint64_t taskIdentifier() const { return identifier_; }
  State state() const { return state_; }
  const URLRequest& originalRequest() const { return request_; }
  const std::optional<HTTPURLResponse>& response() const { return response_; }
  const std::optional<NetError>& error() const { return error_; }
  std::int64_t countOfBytesReceived() const { return received_; }
  std::int64_t countOfBytesExpectedToReceive() const { return expected_; }
  // The partial file's path.
  const std::string& partialFilePath() const { return partialPath_; }
  // "<URLSessionDownloadTask 3: running, 1024 bytes>" (no address: it may carry parameters).
  std::string description() const;

  void resume();
  void suspend();
  void cancel();
  void cancelByProducingResumeData(ResumeDataHandler handler);

  // Made by the session.
  URLSessionDownloadTask(std::weak_ptr<URLSession> session, std::uint64_t identifier, URLRequest request,
                         std::string partialPath);
  // The session went: stop without telling anyone; the partial file goes
  // unless resume data was asked for.
  void abandon();

 private:
  void start();
  // Stops the transfer in flight, if any; its end is then awaited in ended().
  bool stopTransfer();
  void ended(std::uint64_t generation, const DownloadResult& result);
  void progressed(std::uint64_t generation, std::int64_t bytesSoFar, std::int64_t bytesExpected);
  void finish(const std::optional<NetError>& error);
  void removePartialFile();

  std::weak_ptr<URLSession> session_;
  std::uint64_t identifier_;
  URLRequest request_;
  std::string partialPath_;
  State state_ = State::Suspended;
  std::shared_ptr<HTTPOperation> operation_;
  // Each start is one generation; what an earlier one reports is only
  // awaited (its file closed), never passed on.
  std::uint64_t generation_ = 0;
  bool stopping_ = false;        // a stopped transfer has not reported its end yet
  bool resumeWhenStopped_ = false;
  ResumeDataHandler resumeDataHandler_;
  bool keepPartialFile_ = false;
  std::optional<HTTPURLResponse> response_;
  std::optional<NetError> error_;
  std::int64_t received_ = 0;
  std::int64_t expected_ = -1;
};

}  // namespace platform::net
