#pragma once
// What a URL session tells its delegate about its download tasks. Every call
// arrives on the main queue; a session that was invalidated calls nothing
// more. Only the finished file is required of a delegate.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/NetError.h"

namespace platform::net {

class URLSession;
class URLSessionDownloadTask;

class URLSessionDownloadDelegate {
 public:
  virtual ~URLSessionDownloadDelegate() = default;
  // The whole file is at `location` (a file-system path). The file is
  // removed when this call returns: move or copy it to keep it.
  virtual void didFinishDownloadingToURL(URLSession& session, URLSessionDownloadTask& task,
                                         const std::string& location) = 0;
  // Bytes came in: this many now, the file's size so far (resumed bytes
  // included) and the size expected for the whole file (-1 when unknown).
  virtual void didWriteData(URLSession& session, URLSessionDownloadTask& task, std::int64_t bytesWritten,
                            std::int64_t totalBytesWritten, std::int64_t totalBytesExpectedToWrite) {
    (void)session;
    (void)task;
    (void)bytesWritten;
    (void)totalBytesWritten;
    (void)totalBytesExpectedToWrite;
  }
  // The task ended: without an error after didFinishDownloadingToURL, else
  // with the failure (-999 when it was cancelled).
  virtual void didCompleteWithError(URLSession& session, URLSessionDownloadTask& task,
                                    const std::optional<NetError>& error) {
    (void)session;
    (void)task;
    (void)error;
  }
};

}  // namespace platform::net
