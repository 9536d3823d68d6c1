/*
 * Turns client calls into Load objects on the client's own OperationQueue and wraps each in an
 * HTTPOperation through which the caller can watch or cancel it. The task methods differ in the
 * load's kind, its handlers and the queue it delivers on; the synchronous call is a data load
 * whose handler fulfils a promise. The cancel methods work on the list of loads the queue returns.
 */
#include "platform/net/HTTPClient.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <future>

#include "platform/foundation/ProcessServices.h"
#include "platform/net/Loader.h"
#include "platform/net/OperationQueue.h"

namespace platform::net {

// ---- HTTPOperation ----

void HTTPOperation::cancel() { load_->cancel(); }
bool HTTPOperation::isCancelled() const { return load_->isCancelled(); }
bool HTTPOperation::isExecuting() const { return load_->state() == detail::Load::State::Running; }
bool HTTPOperation::isFinished() const { return load_->state() == detail::Load::State::Finished; }
bool HTTPOperation::isPending() const { return load_->state() == detail::Load::State::Pending; }
const URLRequest& HTTPOperation::request() const { return load_->originalRequest(); }
std::string HTTPOperation::currentUrl() const { return load_->currentUrl(); }

// ---- HTTPClient ----

HTTPClient::HTTPClient() : queue_(std::make_shared<detail::OperationQueue>()) {}

HTTPClient::~HTTPClient() = default;

// make_shared cannot reach the private constructor, hence the plain new.
std::shared_ptr<HTTPClient> HTTPClient::create() { return std::shared_ptr<HTTPClient>(new HTTPClient()); }

// The mutex and the slot are allocated once and never freed, so they stay usable while the process
// shuts down. The registered block empties the slot, and the next call then makes a new client;
// callers that still hold the old one keep it alive.
std::shared_ptr<HTTPClient> HTTPClient::shared() {
  static std::mutex* mutex = new std::mutex;
  static auto* slot = [] {
    auto* s = new std::shared_ptr<HTTPClient>();
    ProcessServices::add([s] {
      std::lock_guard<std::mutex> lock(*mutex);
      s->reset();
    });
    return s;
  }();
  std::lock_guard<std::mutex> lock(*mutex);
  if (!*slot) *slot = create();
  return *slot;
}

void HTTPClient::setMaxConcurrentOperationCount(int count) { queue_->setMaxConcurrent(count); }
int HTTPClient::maxConcurrentOperationCount() const { return queue_->maxConcurrent(); }
std::size_t HTTPClient::operationCount() const { return queue_->count(); }

std::vector<std::shared_ptr<HTTPOperation>> HTTPClient::operations() const {
  std::vector<std::shared_ptr<HTTPOperation>> result;
  // Each call makes new wrappers around the same loads, so two HTTPOperation pointers can differ
  // and still stand for one request.
  for (auto& load : queue_->loads()) result.push_back(std::make_shared<HTTPOperation>(load));
  return result;
}

// This and the status setting are read when a task is created, so a change affects later tasks
// only.
void HTTPClient::setCompletionQueue(std::shared_ptr<DispatchQueue> queue) { completionQueue_ = std::move(queue); }
void HTTPClient::setValidatesStatusCode(bool validate) { validatesStatusCode_ = validate; }

std::shared_ptr<HTTPOperation> HTTPClient::dataTask(const URLRequest& request, DataCompletion completion,
                                                    std::shared_ptr<DispatchQueue> queue) {
  detail::LoadHandlers handlers;
  handlers.complete = std::move(completion);
  // The call's queue wins, then the client's, then the main queue.
  auto delivery = queue ? queue : completionQueue_ ? completionQueue_ : DispatchQueue::main();
  auto load = std::make_shared<detail::Load>(request, detail::LoadKind::Data, std::move(handlers), delivery,
                                             validatesStatusCode_);
  queue_->add(load);
  return std::make_shared<HTTPOperation>(load);
}

std::shared_ptr<HTTPOperation> HTTPClient::downloadTask(const URLRequest& request, const std::string& path,
                                                        DownloadProgress progress, DownloadCompletion completion,
                                                        std::shared_ptr<DispatchQueue> queue,
                                                        std::int64_t maximumBytes) {
  detail::LoadHandlers handlers;
  handlers.progress = std::move(progress);
  handlers.downloadComplete = std::move(completion);
  auto delivery = queue ? queue : completionQueue_ ? completionQueue_ : DispatchQueue::main();
  auto load = std::make_shared<detail::Load>(request, detail::LoadKind::Download, std::move(handlers), delivery,
                                             validatesStatusCode_);
  // The path and the limit are set before the load is queued, as it may start from then on.
  load->setDownloadPath(path);
  // Only a negative value selects the setting: -1 becomes the process-wide limit, while 0 is
  // passed on as a limit of 0.
  load->setMaximumFileBytes(maximumBytes >= 0 ? maximumBytes : settings::maximumDownloadBytes());
  queue_->add(load);
  return std::make_shared<HTTPOperation>(load);
}

HTTPResult HTTPClient::sendSynchronousRequest(const URLRequest& request) {
  // Shared with the handler, so the promise lives as long as either side needs it. It can be
  // fulfilled only once, which relies on a load completing exactly once.
  auto done = std::make_shared<std::promise<HTTPResult>>();
  auto future = done->get_future();
  detail::LoadHandlers handlers;
  handlers.complete = [done](const HTTPResult& result) { done->set_value(result); };
  // No delivery queue: the result is handed over on the loader thread, so a
  // caller on any thread (the main one included) can wait for it.
  auto load = std::make_shared<detail::Load>(request, detail::LoadKind::Data, std::move(handlers), nullptr,
                                             validatesStatusCode_);
  queue_->add(load);
  return future.get();
}

void HTTPClient::cancelAllOperations() {
  // Pending ones first, so none of them starts in a slot that a cancel frees.
  auto loads = queue_->loads();
  // Walks from the newest load to the oldest: with a bound of one, A running and B and C pending,
  // the order is C, B, A.
  for (auto it = loads.rbegin(); it != loads.rend(); ++it) (*it)->cancel();
}

int HTTPClient::cancelOperationsMatching(const std::string& pattern) {
  // The platform's regular expressions are ICU's.
  UErrorCode status = U_ZERO_ERROR;
  // Compiled once for all loads; each URL then gets its own matcher.
  std::unique_ptr<icu::RegexPattern> expression(
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), UREGEX_CASE_INSENSITIVE, status));
  if (U_FAILURE(status) || !expression) return 0;
  auto matches = [&](const std::string& url) {
    UErrorCode matchStatus = U_ZERO_ERROR;
    // The matcher refers to this string without copying it, so the string is declared first and
    // outlives it.
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(url);
    std::unique_ptr<icu::RegexMatcher> matcher(expression->matcher(text, matchStatus));
    // find accepts a match anywhere in the URL: the pattern "API/v1" hits one whose path is
    // "/api/v1/users".
    return U_SUCCESS(matchStatus) && matcher && matcher->find(matchStatus) && U_SUCCESS(matchStatus);
  };
  int cancelled = 0;
  auto loads = queue_->loads();
  for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
    auto& load = *it;
    if (load->state() == detail::Load::State::Finished) continue;
    // After a redirect the two URLs differ, and a match in either is enough.
    if (!matches(load->originalRequest().url) && !matches(load->currentUrl())) continue;
    load->cancel();
    // A load that finished on another thread since the check above is left alone by cancel and so
    // is not counted.
    if (load->isCancelled()) ++cancelled;
  }
  return cancelled;
}

}  // namespace platform::net
