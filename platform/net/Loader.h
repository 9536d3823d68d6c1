#pragma once
// Internal to platform/net: one load (a request with its redirects), run by
// the operation queue that bounds how many run at once (OperationQueue.h).
//
// A load runs its steps on loader threads: checking the URL and the network,
// asking the shared URL cache, writing the body, then hands each hop to the
// curl engine; after the reply it offers the response to the cache and then
// delivers the result on the delivery queue (or, with no delivery queue, on
// the loader thread itself, for synchronous callers). While the shared cache
// is the base class (quick in-memory work) and a delivery queue is given, the
// engine's own thread is the loader thread of the first hop and of the end
// (two hand-offs a request: to the engine, to the delivery queue). The first
// hop of a download or of a multipart body (files read) and both steps with a
// cache of another class take a global queue's thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/CurlEngine.h"
#include "platform/net/DownloadValidator.h"
#include "platform/net/HTTPClient.h"

namespace platform::net::detail {

enum class LoadKind { Data, Stream, Download };

struct LoadHandlers {
  // Stream: asked before each redirect; see URLConnectionDelegate::willSendRequest.
  std::function<std::optional<URLRequest>(const URLRequest& next, const HTTPURLResponse& redirect)> redirect;
  std::function<void(const HTTPURLResponse&)> response;  // Stream
  std::function<void(const Data&)> data;                 // Stream
  std::function<void(std::int64_t, std::int64_t)> progress;  // Download
  std::function<void(const HTTPResult&)> complete;           // Data and Stream
  std::function<void(const DownloadResult&)> downloadComplete;  // Download
};

class OperationQueue;

// The settings' state (NetSettings.cpp): made before the first load runs, so
// that the process start-over abandoning loads in flight is in place; each load that
// starts is counted in settings::loadsStarted().
void prepareSettings();
void countLoadStarted();

class Load : public std::enable_shared_from_this<Load> {
 public:
  enum class State { Pending, Running, Finished };

  Load(URLRequest request, LoadKind kind, LoadHandlers handlers, std::shared_ptr<DispatchQueue> delivery,
       bool validatesStatusCode);
  ~Load();

  void setDownloadPath(std::string path) { downloadPath_ = std::move(path); }
  // A download's limit on the file's size; below 0, none.
  void setMaximumFileBytes(std::int64_t bytes) { maximumFileBytes_ = bytes; }
  void setQueue(std::shared_ptr<OperationQueue> queue);

  // Starts the first hop (the queue calls it when a slot is free).
  void begin();
  // Cancels: data and download loads complete with -999, streams go silent.
  void cancel();
  // Ends without delivering anything (process start-over).
  void abandon();

  State state() const;
  bool isCancelled() const { return cancelled_; }
  const URLRequest& originalRequest() const { return original_; }
  std::string currentUrl() const;
  URLRequest currentRequest() const;

  // Every live load, for the process start-over.
  static void abandonAll();

 private:
  void prelude(URLRequest request, bool firstHop);
  void startTransfer(URLRequest request);
  bool onHead(const TransferHead& head);
  bool onBody(const char* bytes, std::size_t length);
  void onEnd(const TransferEnd& end);
  void followRedirect(const TransferEnd& end);
  void continueWith(URLRequest next);
  void serveCached(std::shared_ptr<CachedURLResponse> cached);
  void succeed();
  // Ends a hop that answered: in place or on a loader thread (see begin).
  void finish();
  bool finishesInPlace() const;
  void fail(NetError error);
  bool markFinished();
  void deliver(std::function<void()> fn);
  void ended();
  void closeFile();
  bool openDownloadFile(const HTTPURLResponse& response);
  // Whether `bytes` in all pass the body or file limit; past it, remembers the limit.
  bool overLimitLocked(std::int64_t bytes);
  std::string validatorPath() const { return download::validatorPath(downloadPath_); }
  void postProgress();
  void registerLive();
  LoadHandlers takeHandlers();
  template <class F>
  F handler(F LoadHandlers::*member) {
    std::lock_guard<std::mutex> lock(handlersMutex_);
    return handlers_.*member;
  }
  void finalDelivery(std::function<void(LoadHandlers&)> fn);

  URLRequest original_;
  LoadKind kind_;
  std::mutex handlersMutex_;
  LoadHandlers handlers_;
  const bool hasProgress_;
  const bool hasRedirect_;
  std::shared_ptr<DispatchQueue> delivery_;  // null: deliver in place
  bool validatesStatusCode_;
  std::shared_ptr<OperationQueue> queue_;
  std::string downloadPath_;
  std::int64_t maximumFileBytes_ = -1;

  mutable std::mutex mutex_;
  State state_ = State::Pending;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> silenced_{false};  // nothing more reaches the handlers
  URLRequest current_;
  std::shared_ptr<const Data> encodedBody_;
  std::string encodedContentType_;
  CurlEngine::TransferId transfer_ = 0;
  int redirects_ = 0;
  bool endedCalled_ = false;
  bool registered_ = false;
  std::chrono::steady_clock::time_point startedAt_;  // the first hop (data tasks' total time)
  std::int64_t limitExceeded_ = -1;                   // the size limit passed, when one was

  // The hop in flight (touched on the engine's thread).
  bool redirectHop_ = false;
  std::optional<HTTPURLResponse> response_;
  Data body_;
  // Downloads.
  std::FILE* file_ = nullptr;
  std::int64_t resumeFrom_ = 0;
  std::string ifRange_;  // the partial file's validator, sent with the Range
  bool resumed_ = false;
  bool restartWithoutRange_ = false;
  bool writeFailed_ = false;
  bool writingFile_ = false;
  std::atomic<std::int64_t> bytesSoFar_{0};
  std::atomic<std::int64_t> bytesExpected_{-1};
  std::atomic<bool> progressPending_{false};
};

}  // namespace platform::net::detail
