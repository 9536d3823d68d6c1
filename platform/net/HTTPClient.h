#pragma once
// The HTTP client: loads requests on libcurl (one worker thread for the
// process), through the shared URL cache and the shared cookie store.
//
// Each client has its own operation queue: requests start in submission order,
// at most maxConcurrentOperationCount at once (no bound by default). A request
// ends exactly once: with its completion, or with -999 when cancelled.
// Completions run on the main queue unless the client or the call names
// another queue. sendSynchronousRequest waits on the calling thread for callers
// that run on a queue of their own.
//
// The layer does not judge status codes: a 500 reply completes with its
// response and body and no error, unless setValidatesStatusCode(true) asks for
// the error -1011 on statuses outside 200-299 (response and body still given).
//
// Failures carry the platform's codes (NetError.h): -1001 when nothing moved for
// the request's time-out interval, -1003 unknown host (names under ".invalid"
// are refused locally, never looked up), -1004 refused connection, -1005 lost
// connection, -1202 untrusted certificate, -1009 when the device profile says
// there is no network, -999 cancelled, -1002 an URL that cannot be loaded, -1
// a body that cannot be written, -3000 a download path whose folder is missing,
// -1016 a compressed body whose stream breaks off or does not decode.
//
// Limits, against servers that never stop. Every request has its
// URLRequest::timeoutInterval as a time-out of inactivity: it fails with
// -1001 when no byte moved in either direction for that long, however long
// it ran before. On top of that, by kind of task:
//   data tasks (dataTask, sendSynchronousRequest; the web view's loads):
//     the overall limit settings::dataTaskTimeout() (60 s unless set) from
//     the first hop to the end, redirects included, so a server dripping a
//     byte now and then cannot hold one longer; and the body (decoded) at
//     most settings::maximumBodyBytes() (64 MiB unless set);
//   downloads (downloadTask, URL sessions): no overall time, as a large file
//     may take long, but the file at most the caller's maximumBytes, else
//     settings::maximumDownloadBytes() (256 MiB unless set);
//   connections (URLConnection): inactivity only; their delegate sees every
//     chunk as it comes and decides when enough has come.
// Past a limit the load fails (-1103 for a size, -1001 for the time) with a
// log line naming the limit.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/NetError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace platform::net {

namespace detail {
class Load;
class OperationQueue;
}  // namespace detail

struct HTTPResult {
  std::optional<HTTPURLResponse> response;  // set whenever a reply arrived
  Data data;                                // the (decoded) body
  std::optional<NetError> error;

  bool ok() const { return !error.has_value(); }
  int statusCode() const { return response ? response->statusCode : 0; }
  int errorCode() const { return error ? error->code : 0; }
  std::string text() const { return stringFromData(data); }
};

struct DownloadResult {
  std::optional<HTTPURLResponse> response;
  std::string path;
  std::int64_t length = 0;  // bytes in the file at the end
  bool resumed = false;     // the file was continued with Range
  std::optional<NetError> error;

  bool ok() const { return !error.has_value(); }
  int statusCode() const { return response ? response->statusCode : 0; }
  int errorCode() const { return error ? error->code : 0; }
};

using DataCompletion = std::function<void(const HTTPResult& result)>;
// Bytes in the file so far (resumed bytes included) and the bytes expected for
// the whole file (-1 when the server does not say).
using DownloadProgress = std::function<void(std::int64_t bytesSoFar, std::int64_t bytesExpected)>;
using DownloadCompletion = std::function<void(const DownloadResult& result)>;

// One request of a client's queue.
class HTTPOperation {
 public:
  // Ends the request with -999 (once); a finished request is left alone.
  void cancel();
  bool isCancelled() const;
  bool isExecuting() const;  // started and not finished
  bool isFinished() const;
  bool isPending() const;  // waiting for a slot in the queue
  const URLRequest& request() const;
  // The URL the operation is loading now (after redirects).
  std::string currentUrl() const;

  explicit HTTPOperation(std::shared_ptr<detail::Load> load) : load_(std::move(load)) {}

 private:
  std::shared_ptr<detail::Load> load_;
};

class HTTPClient : public std::enable_shared_from_this<HTTPClient> {
 public:
  static std::shared_ptr<HTTPClient> create();
  // A process-wide client with no bound, for plain fetches.
  static std::shared_ptr<HTTPClient> shared();
  ~HTTPClient();

  // Requests running at once; 0 or less removes the bound.
  void setMaxConcurrentOperationCount(int count);
  int maxConcurrentOperationCount() const;  // -1: no bound
  std::size_t operationCount() const;       // pending and running
  std::vector<std::shared_ptr<HTTPOperation>> operations() const;

  // Where completions and progress run when a call names no queue (default: main).
  void setCompletionQueue(std::shared_ptr<DispatchQueue> queue);
  void setValidatesStatusCode(bool validate);

  // Loads the request; the completion gets the response and the body bytes.
  std::shared_ptr<HTTPOperation> dataTask(const URLRequest& request, DataCompletion completion,
                                          std::shared_ptr<DispatchQueue> queue = nullptr);
  // Loads the request into the file at `path`. When the file already holds
  // bytes, asks for the rest with Range and appends; when the server ignores
  // the Range, starts the file over. The folder must exist. Bytes received
  // before a failure or a cancel stay in the file for the next attempt, with
  // the reply's validator (a strong ETag, else Last-Modified) beside it in
  // `path` + ".validator"; the next attempt sends it as If-Range, so a file
  // that changed on the server starts over instead of being continued. A
  // complete download removes the validator. A reply outside 200-299 leaves
  // the file as it was. A file that would grow past `maximumBytes` (resumed
  // bytes included) fails with -1103 and is removed; below 0 it is
  // settings::maximumDownloadBytes(), so no download grows without bound.
  std::shared_ptr<HTTPOperation> downloadTask(const URLRequest& request, const std::string& path,
                                              DownloadProgress progress, DownloadCompletion completion,
                                              std::shared_ptr<DispatchQueue> queue = nullptr,
                                              std::int64_t maximumBytes = -1);

  // Loads through this client's queue and waits on the calling thread.
  HTTPResult sendSynchronousRequest(const URLRequest& request);

  void cancelAllOperations();
  // Cancels every pending or running request whose URL (the original or the
  // current one) contains a match of the case-insensitive regular expression.
  // Returns how many were cancelled; an invalid expression cancels nothing.
  int cancelOperationsMatching(const std::string& pattern);

 private:
  HTTPClient();
  std::shared_ptr<detail::OperationQueue> queue_;
  std::shared_ptr<DispatchQueue> completionQueue_;
  bool validatesStatusCode_ = false;
};

// Settings of all URL loading in the process (reset between tests).
namespace settings {
// The User-Agent of requests that set none.
void setDefaultUserAgent(const std::string& userAgent);
std::string defaultUserAgent();
// A PEM file of the certificate authorities to trust in place of the system's
// bundle (a test's own CA); empty puts the system's back. Verification of the
// peer and its host name stays on either way.
void setTrustedCertificatesFile(const std::string& pemPath);
std::string trustedCertificatesFile();
// Loads started so far (cache answers included); for tests and benchmarks.
std::uint64_t loadsStarted();
// The largest body a data task (or a stream) takes, decoded, in bytes (default 64 MiB).
void setMaximumBodyBytes(std::int64_t bytes);
std::int64_t maximumBodyBytes();
// The largest file a download grows to when its caller gives no limit (default 256 MiB).
void setMaximumDownloadBytes(std::int64_t bytes);
std::int64_t maximumDownloadBytes();
// The longest a data task may take in all, in seconds (default 60).
void setDataTaskTimeout(double seconds);
double dataTaskTimeout();
}  // namespace settings

}  // namespace platform::net
