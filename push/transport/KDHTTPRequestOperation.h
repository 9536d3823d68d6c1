#pragma once
// One push-server request on the push client's worker thread: the connection
// is made and started there, the reply's body is collected there in memory,
// and one of two handlers is then called on the callback queue (the main
// queue when none is given):
// - the completion handler (body, response) after every completed exchange,
//   whatever its status: a 500 is a completed exchange, and the callers judge
//   the status;
// - the error handler (body so far, response if any, error) after a failure,
//   after a cancel (-999, with the request's URL as the failing URL), for a
//   URL that is not http or https (-1002, or -1000 for one that does not
//   parse; nothing is sent), and for a redirect to any other scheme (-1002,
//   not followed).
// Each operation calls exactly one handler, once, also when a cancel races
// the end of the exchange.
//
// State: 1 ready, 2 executing, 4 finished; it only moves forward. Observers
// hear each change on the thread that makes it, after it: "isReady" on
// becoming ready, "isExecuting" and "isReady" on starting, "isFinished" and
// "isExecuting" on finishing, and "isCancelled" on the first cancel. Reads of
// the state take a readers/writer lock.
//
// Threads: start and cancel may be called from any thread; a second start
// does nothing. The operation keeps itself alive while it runs, so a caller
// need not hold it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Types.h"
#include "platform/net/NetError.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "push/transport/KDWorkerThread.h"

class KDHTTPRequestOperation : public std::enable_shared_from_this<KDHTTPRequestOperation> {
 public:
  enum class State : std::uint8_t { Ready = 1, Executing = 2, Finished = 4 };

  using CompletionHandler = std::function<void(const platform::Data& body, const platform::net::HTTPURLResponse& response)>;
  using ErrorHandler = std::function<void(const platform::Data& body,
                                          const std::optional<platform::net::HTTPURLResponse>& response,
                                          const platform::net::NetError& error)>;
  // Told the key of each change: "isReady", "isExecuting", "isFinished", "isCancelled".
  using StateObserver = std::function<void(const std::string& key)>;

  // A ready operation.
  static std::shared_ptr<KDHTTPRequestOperation> HTTPRequest(const platform::net::URLRequest& request,
                                                             std::shared_ptr<platform::DispatchQueue> callBackQueue,
                                                             CompletionHandler completionHandler,
                                                             ErrorHandler errorHandler);
  static std::shared_ptr<KDHTTPRequestOperation> initWithHTTPRequest(const platform::net::URLRequest& request,
                                                                     std::shared_ptr<platform::DispatchQueue> callBackQueue,
                                                                     CompletionHandler completionHandler,
                                                                     ErrorHandler errorHandler);

  void start();
  void startRequest() { start(); }
  // The first cancel ends the operation with -999 (unless it has ended
  // already); later ones do nothing.
  void cancel();
  void cancelRequest() { cancel(); }

  static KDWorkerThread& workerThread() { return KDWorkerThread::shared(); }

  // The request's body bytes; setting them (before start) replaces the body.
  std::optional<platform::Data> inputStream() const;
  void setInputStream(const platform::Data& body);

  bool isConcurrent() const { return true; }
  State state() const;
  bool isReady() const { return state() == State::Ready; }
  bool isExecuting() const { return state() == State::Executing; }
  bool isFinished() const { return state() == State::Finished; }
  bool isCancelled() const { return cancelled_.load(); }
  // The failure, once the error handler was called for.
  std::optional<platform::net::NetError> error() const;
  platform::net::URLRequest request() const;

  void addStateObserver(StateObserver observer);

 private:
  class ConnectionDelegate;
  friend class ConnectionDelegate;

  KDHTTPRequestOperation(platform::net::URLRequest request, std::shared_ptr<platform::DispatchQueue> callBackQueue,
                         CompletionHandler completionHandler, ErrorHandler errorHandler);

  void setState(State state);
  void notify(const std::vector<std::string>& keys);
  // Whether this call is the one that reports; true once per operation.
  bool claimReport();
  void scheduleObjectsInRunLoop();
  void finishWithSuccess();
  void finishWithError(const platform::net::NetError& error);
  void cleanUpConnection();

  // Worker-thread steps of the connection.
  void didReceiveResponse(const platform::net::HTTPURLResponse& response);
  void didReceiveData(const platform::Data& data);
  void didFinishLoading();
  void didFail(const platform::net::NetError& error);
  bool redirectAllowed(const platform::net::URLRequest& next);

  mutable std::mutex mutex_;  // request, error, observers, the report claim, the refused redirect
  platform::net::URLRequest request_;
  std::optional<platform::net::NetError> error_;
  std::vector<StateObserver> observers_;
  bool reported_ = false;
  std::optional<std::string> refusedRedirect_;

  mutable std::shared_mutex stateLock_;
  State state_ = State::Ready;

  std::mutex cancelLock_;
  std::atomic<bool> cancelled_{false};

  std::shared_ptr<platform::DispatchQueue> callBackQueue_;
  CompletionHandler completionHandler_;
  ErrorHandler errorHandler_;

  // Touched on the worker thread only.
  std::shared_ptr<platform::net::URLConnection> connection_;
  std::optional<platform::net::HTTPURLResponse> response_;
  platform::Data body_;
};
