#include "push/transport/KDHTTPRequestOperation.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "push/log/KDLog.h"

using platform::Data;
using platform::net::HTTPURLResponse;
using platform::net::NetError;
using platform::net::URLRequest;
namespace errc = platform::net::errc;

namespace {

// -1000 for a URL that does not parse, -1002 for one of another scheme than
// http or https, 0 for a URL the push client may load.
int urlProblem(const std::string& url) {
  auto parsed = platform::Url::parse(url);
  if (!parsed) return errc::kBadURL;
  std::string scheme = platform::text::toLowerAscii(parsed->scheme());
  if (scheme != "http" && scheme != "https") return errc::kUnsupportedURL;
  return 0;
}

}  // namespace

// Hands each step of the connection to the worker thread, in order. The
// connection holds it (and so the operation) until the load ends.
class KDHTTPRequestOperation::ConnectionDelegate : public platform::net::URLConnectionDelegate {
 public:
  explicit ConnectionDelegate(std::shared_ptr<KDHTTPRequestOperation> operation) : operation_(std::move(operation)) {}

  std::optional<URLRequest> willSendRequest(platform::net::URLConnection&, const URLRequest& request,
                                            const HTTPURLResponse&) override {
    // Answered in place: the connection waits for the answer.
    if (operation_->redirectAllowed(request)) return std::nullopt;
    return refuseRedirect();
  }
  void didReceiveResponse(platform::net::URLConnection&, const HTTPURLResponse& response) override {
    auto operation = operation_;
    KDWorkerThread::shared().perform([operation, response] { operation->didReceiveResponse(response); });
  }
  void didReceiveData(platform::net::URLConnection&, const Data& data) override {
    auto operation = operation_;
    KDWorkerThread::shared().perform([operation, data] { operation->didReceiveData(data); });
  }
  void didFinishLoading(platform::net::URLConnection&) override {
    auto operation = operation_;
    KDWorkerThread::shared().perform([operation] { operation->didFinishLoading(); });
  }
  void didFailWithError(platform::net::URLConnection&, const NetError& error) override {
    auto operation = operation_;
    KDWorkerThread::shared().perform([operation, error] { operation->didFail(error); });
  }

 private:
  std::shared_ptr<KDHTTPRequestOperation> operation_;
};

KDHTTPRequestOperation::KDHTTPRequestOperation(URLRequest request, std::shared_ptr<platform::DispatchQueue> callBackQueue,
                                               CompletionHandler completionHandler, ErrorHandler errorHandler)
    : request_(std::move(request)),
      callBackQueue_(callBackQueue ? std::move(callBackQueue) : platform::DispatchQueue::main()),
      completionHandler_(std::move(completionHandler)),
      errorHandler_(std::move(errorHandler)) {}

std::shared_ptr<KDHTTPRequestOperation> KDHTTPRequestOperation::initWithHTTPRequest(
    const URLRequest& request, std::shared_ptr<platform::DispatchQueue> callBackQueue,
    CompletionHandler completionHandler, ErrorHandler errorHandler) {
  return std::shared_ptr<KDHTTPRequestOperation>(new KDHTTPRequestOperation(
      request, std::move(callBackQueue), std::move(completionHandler), std::move(errorHandler)));
}

std::shared_ptr<KDHTTPRequestOperation> KDHTTPRequestOperation::HTTPRequest(
    const URLRequest& request, std::shared_ptr<platform::DispatchQueue> callBackQueue,
    CompletionHandler completionHandler, ErrorHandler errorHandler) {
  return initWithHTTPRequest(request, std::move(callBackQueue), std::move(completionHandler), std::move(errorHandler));
}

// ---- state

KDHTTPRequestOperation::State KDHTTPRequestOperation::state() const {
  std::shared_lock<std::shared_mutex> lock(stateLock_);
  return state_;
}

void KDHTTPRequestOperation::setState(State next) {
  {
    std::unique_lock<std::shared_mutex> lock(stateLock_);
    if (static_cast<int>(next) <= static_cast<int>(state_)) return;
    state_ = next;
  }
  switch (next) {
    case State::Ready: notify({"isReady"}); break;
    case State::Executing: notify({"isExecuting", "isReady"}); break;
    case State::Finished: notify({"isFinished", "isExecuting"}); break;
  }
}

void KDHTTPRequestOperation::addStateObserver(StateObserver observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  observers_.push_back(std::move(observer));
}

void KDHTTPRequestOperation::notify(const std::vector<std::string>& keys) {
  std::vector<StateObserver> observers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    observers = observers_;
  }
  for (const auto& key : keys)
    for (const auto& observer : observers) observer(key);
}

std::optional<NetError> KDHTTPRequestOperation::error() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

URLRequest KDHTTPRequestOperation::request() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return request_;
}

std::optional<Data> KDHTTPRequestOperation::inputStream() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto* raw = std::get_if<platform::net::RawBody>(&request_.body)) return raw->data;
  return std::nullopt;
}

void KDHTTPRequestOperation::setInputStream(const Data& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  request_.body = platform::net::RawBody{body, ""};
}

// ---- start and cancel

void KDHTTPRequestOperation::start() {
  if (cancelled_.load()) {
    setState(State::Finished);
    return;
  }
  {
    // One step from ready to executing: of two threads starting at once,
    // only the one that moves the state sends the request.
    std::unique_lock<std::shared_mutex> lock(stateLock_);
    if (state_ != State::Ready) return;  // started already
    state_ = State::Executing;
  }
  notify({"isExecuting", "isReady"});
  auto self = shared_from_this();
  std::string url = request().url;
  if (int problem = urlProblem(url)) {
    // Ends on the worker thread like every other end, with nothing sent.
    NetError error = NetError::make(problem, "", url);
    KDWorkerThread::shared().perform([self, error] { self->finishWithError(error); });
    return;
  }
  KDWorkerThread::shared().perform([self] { self->scheduleObjectsInRunLoop(); });
}

void KDHTTPRequestOperation::cancel() {
  std::lock_guard<std::mutex> once(cancelLock_);
  if (cancelled_.exchange(true)) return;
  notify({"isCancelled"});
  auto self = shared_from_this();
  KDWorkerThread::shared().perform([self] {
    self->cleanUpConnection();
    self->finishWithError(NetError::make(errc::kCancelled, "", self->request().url));
  });
}

bool KDHTTPRequestOperation::claimReport() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (reported_) return false;
  reported_ = true;
  return true;
}

// ---- the worker thread

void KDHTTPRequestOperation::scheduleObjectsInRunLoop() {
  if (cancelled_.load()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (reported_) return;
  }
  connection_ = platform::net::URLConnection::initWithRequest(
      request(), std::make_shared<ConnectionDelegate>(shared_from_this()), false);
  connection_->setDelegateQueue(KDWorkerThread::shared().connectionQueue());
  connection_->start();
}

bool KDHTTPRequestOperation::redirectAllowed(const URLRequest& next) {
  if (urlProblem(next.url) == 0) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  refusedRedirect_ = next.url;
  return false;
}

void KDHTTPRequestOperation::didReceiveResponse(const HTTPURLResponse& response) {
  if (!connection_) return;
  response_ = response;
  body_.clear();
}

void KDHTTPRequestOperation::didReceiveData(const Data& data) {
  if (!connection_) return;
  body_.insert(body_.end(), data.begin(), data.end());
}

void KDHTTPRequestOperation::didFinishLoading() {
  if (!connection_) return;
  std::optional<std::string> refused;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    refused = refusedRedirect_;
  }
  if (refused) {
    finishWithError(NetError::make(errc::kUnsupportedURL, "", *refused));
    return;
  }
  if (!response_) {
    finishWithError(NetError::make(errc::kBadServerResponse, "", request().url));
    return;
  }
  finishWithSuccess();
}

void KDHTTPRequestOperation::didFail(const NetError& error) {
  if (!connection_) return;
  finishWithError(error);
}

void KDHTTPRequestOperation::cleanUpConnection() {
  if (connection_) connection_->cancel();
  connection_.reset();
}

void KDHTTPRequestOperation::finishWithSuccess() {
  if (!claimReport()) return;
  CompletionHandler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    handler = std::move(completionHandler_);
    errorHandler_ = nullptr;
  }
  Data body = std::move(body_);
  HTTPURLResponse response = *response_;
  cleanUpConnection();
  setState(State::Finished);
  if (handler)
    callBackQueue_->async([handler = std::move(handler), body = std::move(body), response = std::move(response)] {
      handler(body, response);
    });
}

void KDHTTPRequestOperation::finishWithError(const NetError& error) {
  if (!claimReport()) return;
  KD_WARN("push request ended with " + error.domain + " " + std::to_string(error.code));
  ErrorHandler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = error;
    handler = std::move(errorHandler_);
    completionHandler_ = nullptr;
  }
  Data body = std::move(body_);
  std::optional<HTTPURLResponse> response = response_;
  cleanUpConnection();
  setState(State::Finished);
  if (handler)
    callBackQueue_->async(
        [handler = std::move(handler), body = std::move(body), response = std::move(response), error] {
          handler(body, response, error);
        });
}
