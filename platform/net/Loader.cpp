/*
 * Runs one URL load from start to final callback. begin leads to prelude, which checks the request
 * and asks the cache, then to startTransfer; the engine reports back through onHead, onBody and
 * onEnd. From there a load restarts, follows a redirect through prelude again, or ends in succeed
 * or fail. Engine, loader and delivery threads all touch the load, so shared fields are guarded by
 * mutex_, and callbacks go through deliver with that lock released. Whoever first sets the state
 * to Finished decides the outcome; the others give up.
 */
#include "platform/net/Loader.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <typeinfo>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "platform/net/DownloadValidator.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/OperationQueue.h"
#include "platform/net/Reachability.h"
#include "platform/net/URLCache.h"

namespace platform::net::detail {
namespace {

constexpr const char* kLog = "net";
constexpr int kMaxRedirects = 16;
constexpr std::size_t kMaxRedirectBody = 1 << 20;

// The URL without user, query and fragment, for log lines (they may carry secrets).
std::string loggable(const std::string& url) { return platform::loggableUrl(url); }

// Translates libcurl's result into the platform's error numbers. CURLE_WRITE_ERROR has no case:
// the load's own refusals in onHead and onBody cause it, and onEnd sorts those out by their flags
// before it comes here.
int mapCurlCode(int code) {
  switch (static_cast<CURLcode>(code)) {
    case CURLE_OPERATION_TIMEDOUT: return errc::kTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return errc::kCannotFindHost;
    case CURLE_COULDNT_CONNECT: return errc::kCannotConnectToHost;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return errc::kNetworkConnectionLost;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return errc::kServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE: return errc::kSecureConnectionFailed;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return errc::kUnsupportedURL;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_RANGE_ERROR: return errc::kBadServerResponse;
    case CURLE_BAD_CONTENT_ENCODING: return errc::kCannotDecodeContentData;
    case CURLE_FILE_COULDNT_READ_FILE: return errc::kFileDoesNotExist;
    case CURLE_TOO_MANY_REDIRECTS: return errc::kHTTPTooManyRedirects;
    default: return errc::kUnknown;
  }
}

bool isSuccess(int status) { return status >= 200 && status < 300; }
bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// "scheme://host:port", the default port filled in.
std::string originOf(const Url& url) {
  std::string scheme = text::toLowerAscii(url.scheme());
  int port = url.port().value_or(scheme == "https" ? 443 : scheme == "http" ? 80 : 0);
  return scheme + "://" + text::toLowerAscii(url.host()) + ":" + std::to_string(port);
}

// Why a redirect from `from` to `to` is not followed; nothing when it is.
// Redirects lead only to http and https, never from https down to plain
// http, and a 307 or 308 (which keeps the method and the body) sends the
// body to another origin only when the request allows it.
std::optional<NetError> refusedRedirect(const URLRequest& request, const std::optional<Url>& from,
                                        const std::optional<Url>& to, int status) {
  std::string scheme = to ? text::toLowerAscii(to->scheme()) : std::string();
  // Must stay the first test: a target that did not parse has an empty scheme and leaves here, so
  // the code below may read `to` without checking it.
  if (scheme != "http" && scheme != "https")
    return NetError::make(errc::kUnsupportedURL, "a redirect leads only to http or https", "");
  if (from && text::equalsIgnoreCase(from->scheme(), "https") && scheme == "http")
    return NetError::make(errc::kSecureConnectionRequired, "a redirect from https to plain http", "");
  const bool keepsBody = status == 307 || status == 308;
  const std::string method = text::toUpperAscii(request.httpMethod);
  // A POST with a body answered by 307 from a.com to b.com is refused, and so is one whose source
  // URL does not parse. Replies such as 303 are not stopped here, since followRedirect drops the
  // body for them.
  if (keepsBody && request.hasBody() && method != "GET" && method != "HEAD" && !request.resendsBodyAcrossOrigins &&
      (!from || originOf(*from) != originOf(*to)))
    return NetError::make(errc::kBadServerResponse, "a redirect would send the body to another origin", "");
  return std::nullopt;
}

std::string reasonPhrase(int status) {
  // Never destroyed: loader threads may still read it while the process exits.
  static const auto& phrases = *new std::map<int, std::string>{
      {400, "bad request"}, {401, "unauthorized"}, {403, "forbidden"}, {404, "not found"},
      {405, "method not allowed"}, {408, "request timed out"}, {409, "conflict"}, {410, "no longer exists"},
      {416, "requested range not satisfiable"}, {429, "too many requests"}, {500, "internal server error"},
      {501, "unimplemented"}, {502, "bad gateway"}, {503, "service unavailable"}, {504, "gateway timed out"}};
  auto it = phrases.find(status);
  if (it != phrases.end()) return it->second;
  // Numbers not in the table fall back to their class: 418 gives "client error", 599 "server
  // error" and 304 "unexpected status".
  return status >= 500 ? "server error" : status >= 400 ? "client error" : "unexpected status";
}

// The validator If-Range can carry: a strong ETag, else Last-Modified; empty when neither.
std::string validatorOf(const HTTPURLResponse& response) {
  std::string etag = text::trim(response.headers.get("ETag"));
  // A weak ETag promises only an equivalent body, not the same bytes, so it cannot vouch for
  // joining two parts of a file.
  if (!etag.empty() && !text::hasPrefix(etag, "W/")) return etag;
  return text::trim(response.headers.get("Last-Modified"));
}

std::int64_t fileSize(const std::string& path) {
  struct stat st;
  // A missing path or one that is no regular file counts as 0 bytes, which prelude reads as
  // nothing to resume.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<std::int64_t>(st.st_size);
}

// "bytes 100-199/1000": start 100, total 1000 (-1 for "*").
bool parseContentRange(const std::string& value, std::int64_t& start, std::int64_t& total) {
  std::string v = text::trim(value);
  if (!text::hasPrefixIgnoreCase(v, "bytes")) return false;
  v = text::trim(v.substr(5));
  auto dash = v.find('-');
  auto slash = v.find('/');
  if (dash == std::string::npos || slash == std::string::npos || dash > slash) return false;
  char* end = nullptr;
  std::string startText = v.substr(0, dash);
  start = std::strtoll(startText.c_str(), &end, 10);
  if (startText.empty() || *end) return false;
  std::string totalText = v.substr(slash + 1);
  total = totalText == "*" ? -1 : std::strtoll(totalText.c_str(), nullptr, 10);
  return true;
}

HTTPURLResponse responseFrom(const TransferHead& head) {
  HTTPURLResponse r;
  r.url = head.url;
  r.statusCode = head.status;
  r.headers = head.headers;
  parseContentType(head.headers.get("Content-Type"), r.mimeType, r.textEncodingName);
  if (r.mimeType.empty()) r.mimeType = mimeTypeForPathExtension(head.url);
  std::string encoding = text::toLowerAscii(text::trim(head.headers.get("Content-Encoding")));
  auto length = head.headers.value("Content-Length");
  // Under a content encoding the length counts the encoded bytes, which is not the size of the
  // body the caller gets, so it is left unset.
  if (length && (encoding.empty() || encoding == "identity")) {
    char* end = nullptr;
    long long n = std::strtoll(length->c_str(), &end, 10);
    if (end != length->c_str() && n >= 0) r.expectedContentLength = n;
  }
  return r;
}

// Whether the shared URL cache is the base class, whose asking and storing are
// quick in-memory work under one lock (a replaced cache is other code and is
// asked on a loader thread of the global queues).
bool cacheAnswersQuickly() {
  const auto cache = URLCache::sharedURLCache();
  const URLCache& shared = *cache;
  // typeid compares the exact class, so a subclass, which may override the calls with slow ones,
  // gives false.
  return typeid(shared) == typeid(URLCache);
}

// The live loads, so that abandonAll can reach them. The pointers are weak: being listed does not
// keep a load alive, and its destructor removes the entry.
struct Registry {
  std::mutex mutex;
  std::map<const Load*, std::weak_ptr<Load>> loads;
};
Registry& registry() {
  static Registry* r = new Registry();
  return *r;
}

}  // namespace

// ---- Load ----

Load::Load(URLRequest request, LoadKind kind, LoadHandlers handlers, std::shared_ptr<DispatchQueue> delivery,
           bool validatesStatusCode)
    : original_(std::move(request)),
      kind_(kind),
      handlers_(std::move(handlers)),
      hasProgress_(static_cast<bool>(handlers_.progress)),
      hasRedirect_(static_cast<bool>(handlers_.redirect)),
      delivery_(std::move(delivery)),
      validatesStatusCode_(validatesStatusCode) {
  prepareSettings();  // the process start-over is in place before any load runs
  // original_ stays as given, while current_ is replaced on each hop.
  current_ = original_;
  // Callbacks of one load keep their order, also when the caller names a concurrent queue.
  if (delivery_ && delivery_->kind() == DispatchQueue::Kind::Global)
    delivery_ = DispatchQueue::createSerial("net.delivery");
}

Load::~Load() {
  if (file_) std::fclose(file_);
  auto& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.loads.erase(this);
}

// Lists the load and counts it as run loop activity, once, however often it is called. The load
// must already be owned by a shared_ptr, or the stored weak pointer would be empty; a constructor
// therefore cannot call it.
void Load::registerLive() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (registered_) return;
    registered_ = true;
  }
  {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.loads[this] = weak_from_this();
  }
  // The application's run loop stays up while a request is in flight.
  RunLoop::main().beginActivity();
}

void Load::setQueue(std::shared_ptr<OperationQueue> queue) {
  registerLive();
  std::lock_guard<std::mutex> lock(mutex_);
  queue_ = std::move(queue);
}

// Strong references are collected under the registry lock, and the loads are stopped after it is
// released. A load that dies locks the same mutex in its destructor, so no last reference may be
// dropped while it is held.
void Load::abandonAll() {
  std::vector<std::shared_ptr<Load>> live;
  {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto& [key, weak] : r.loads)
      if (auto load = weak.lock()) live.push_back(load);
  }
  for (auto& load : live) load->abandon();
}

Load::State Load::state() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

std::string Load::currentUrl() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_.url;
}

URLRequest Load::currentRequest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_;
}

LoadHandlers Load::takeHandlers() {
  std::lock_guard<std::mutex> lock(handlersMutex_);
  LoadHandlers taken = std::move(handlers_);
  handlers_ = {};
  return taken;
}

void Load::begin() {
  registerLive();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only a pending load goes on, so a second call starts nothing and a load cancelled while it
    // waited stays finished.
    if (state_ != State::Pending) return;
    state_ = State::Running;
  }
  auto self = shared_from_this();
  // The first hop's checks go straight to the engine's thread when they are
  // all quick: no file to look at, no body read from files, a cache of the
  // base class and a delivery queue (so no handler runs on the engine).
  const bool quick = kind_ != LoadKind::Download && delivery_ &&
                     !std::holds_alternative<MultipartFormData>(original_.body) && cacheAnswersQuickly();
  if (quick)
    CurlEngine::shared().perform([self] { self->prelude(self->original_, true); });
  else
    DispatchQueue::global()->async([self] { self->prelude(self->original_, true); });
}

bool Load::finishesInPlace() const {
  // A download stores nothing in the cache, so the kind of cache does not matter for it. Without a
  // delivery queue the answer is no, because the caller's handlers would then run on the engine's
  // thread.
  return delivery_ && (kind_ == LoadKind::Download || cacheAnswersQuickly());
}

void Load::finish() {
  auto self = shared_from_this();
  // Storing into the base cache is quick: the engine's thread finishes the
  // load and posts the delivery; another cache is told on a loader thread.
  if (finishesInPlace())
    succeed();
  else
    DispatchQueue::global()->async([self] { self->succeed(); });
}

// Without a delivery queue the callback runs at once on the calling thread. Callbacks lock mutex_
// or handlersMutex_ themselves, so neither may be held when calling this.
void Load::deliver(std::function<void()> fn) {
  if (delivery_)
    delivery_->async(std::move(fn));
  else
    fn();
}

// The last callback of a load: takes the handlers (so what they hold goes when
// it returns) and lets the run loop go.
void Load::finalDelivery(std::function<void(LoadHandlers&)> fn) {
  auto self = shared_from_this();
  deliver([self, fn = std::move(fn)] {
    // The handlers are taken when the callback runs and not when it is posted, so progress or data
    // callbacks queued earlier still find theirs.
    LoadHandlers handlers = self->takeHandlers();
    fn(handlers);
    // Emptied before the activity ends, so whatever the handlers hold is released while the run
    // loop is still kept up.
    handlers = {};
    bool counted;
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      counted = self->registered_;
    }
    if (counted) RunLoop::main().endActivity();
  });
}

// Tells the operation queue, once, that this load is over. Several ways of ending lead here, and
// the flag lets just the first one through. The queue is called after the lock is released, so it
// may ask the load for its state.
void Load::ended() {
  std::shared_ptr<OperationQueue> queue;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (endedCalled_) return;
    endedCalled_ = true;
    queue = std::move(queue_);
  }
  if (queue) queue->ended(this);
}

// Claims the end of the load. It gives false when a cancel or another ending came first, and the
// caller must then deliver nothing. Setting silenced_ makes later engine events return early.
bool Load::markFinished() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::Finished) return false;
    state_ = State::Finished;
    transfer_ = 0;
  }
  silenced_ = true;
  ended();
  return true;
}

void Load::cancel() {
  CurlEngine::TransferId id = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::Finished) return;
    state_ = State::Finished;
    id = transfer_;
    transfer_ = 0;
  }
  // The two flags differ. silenced_ stops further work and is also set by a normal finish;
  // cancelled_ additionally drops response, data and progress callbacks that are already queued. A
  // load that finishes normally must leave cancelled_ unset, or its last chunks would be lost.
  cancelled_ = true;
  silenced_ = true;
  if (id) CurlEngine::shared().cancel(id);
  ended();
  APP_LOG(kLog, "cancelled " + loggable(original_.url));
  NetError error = NetError::make(errc::kCancelled, "", currentUrl());
  auto self = shared_from_this();
  finalDelivery([self, error](LoadHandlers& handlers) {
    if (self->kind_ == LoadKind::Download) {
      self->closeFile();
      DownloadResult result;
      result.path = self->downloadPath_;
      // The part already on disk is reported with its size; it is not removed, so a later download
      // can continue it.
      result.length = fileSize(self->downloadPath_);
      result.error = error;
      if (handlers.downloadComplete) handlers.downloadComplete(result);
    } else if (self->kind_ == LoadKind::Data) {
      HTTPResult result;
      result.error = error;
      if (handlers.complete) handlers.complete(result);
    }
    // A cancelled connection tells its delegate nothing more.
  });
}

// Ends the load without a final callback. Unlike cancel it does not stop at a finished load,
// because callbacks of that load may still be queued; they then find cancelled_ set or their
// handlers gone.
void Load::abandon() {
  CurlEngine::TransferId id = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = State::Finished;
    id = transfer_;
    transfer_ = 0;
  }
  silenced_ = true;
  cancelled_ = true;
  if (id) CurlEngine::shared().cancel(id);
  ended();
  closeFile();
  // The returned handlers are dropped at once, which releases what they hold.
  takeHandlers();
}

// Locks mutex_ itself, so callers must not hold it; onEnd, which does, closes the file in its own
// code.
void Load::closeFile() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

// The gate before each hop: the first request, a redirect target and a request given by the
// redirect handler all pass the same checks. Measures for the whole load, such as the resume
// offset, start time and encoded body, are taken on the first hop only.
void Load::prelude(URLRequest request, bool firstHop) {
  if (silenced_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    current_ = request;
  }
  auto parsed = Url::parse(request.url);
  if (!parsed) return fail(NetError::make(errc::kUnsupportedURL, "", request.url));
  std::string scheme = text::toLowerAscii(parsed->scheme());
  bool isFile = scheme == "file";
  if (scheme != "http" && scheme != "https" && !isFile)
    return fail(NetError::make(errc::kUnsupportedURL, "", request.url));
  // The scheme alone does not open local files; the request has to allow it.
  if (isFile && !request.allowsLocalFile) {
    APP_LOG_WARNING(kLog, "a local file asked for by a caller that reads no local files refused");
    return fail(NetError::make(errc::kUnsupportedURL, "", request.url));
  }
  std::string host = text::toLowerAscii(parsed->host());
  if (!isFile && host.empty()) return fail(NetError::make(errc::kBadURL, "", request.url));
  if (!isFile && !Reachability::isReachable())
    return fail(NetError::make(errc::kNotConnectedToInternet, "", request.url));
  // Names under ".invalid" never resolve (RFC 6761): answered here, so no query leaves the machine.
  if (host == "invalid" || text::hasSuffix(host, ".invalid") || text::hasSuffix(host, ".invalid."))
    return fail(NetError::make(errc::kCannotFindHost, "", request.url));

  if (firstHop) {
    if (kind_ == LoadKind::Download) {
      auto slash = downloadPath_.find_last_of('/');
      // "/tmp/a.bin" gives "/tmp", "/a.bin" gives "/" and a bare "a.bin" gives ".".
      std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : downloadPath_.substr(0, slash);
      if (downloadPath_.empty() || FileManager::isDirectoryAtPath(downloadPath_) ||
          !FileManager::isDirectoryAtPath(folder))
        return fail(NetError::make(errc::kCannotCreateFile,
                                   "cannot create file: the folder of the download path does not exist",
                                   request.url));
      std::lock_guard<std::mutex> lock(mutex_);
      // What is on disk from an earlier attempt sets the offset: 400 bytes lead to "Range:
      // bytes=400-". The saved validator ties those bytes to one version of the remote file.
      resumeFrom_ = fileSize(downloadPath_);
      ifRange_ = resumeFrom_ > 0 ? download::readValidator(downloadPath_) : std::string();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      startedAt_ = std::chrono::steady_clock::now();
    }
    if (request.hasBody()) {
      NetError error;
      // Encoding may read files, so it runs before the lock is taken.
      auto encoded = encodeBody(request.body, &error, request.url);
      if (!encoded) return fail(error);
      std::lock_guard<std::mutex> lock(mutex_);
      // Shared and constant, so redirects and restarts send the same bytes without encoding them
      // again.
      encodedBody_ = std::make_shared<const Data>(std::move(encoded->data));
      encodedContentType_ = encoded->contentType;
    }
    countLoadStarted();
    APP_LOG(kLog, request.httpMethod + " " + loggable(request.url));
  }

  // Asked on redirect hops too, with the hop's own URL. A hit ends the load without a transfer; a
  // miss is an error when the policy forbids loading.
  if (request.cachePolicy != URLRequestCachePolicy::ReloadIgnoringLocalCacheData) {
    auto cached = URLCache::sharedURLCache()->cachedResponseForRequest(request);
    if (cached) return serveCached(std::move(cached));
    if (request.cachePolicy == URLRequestCachePolicy::ReturnCacheDataDontLoad)
      return fail(NetError::make(errc::kResourceUnavailable, "", request.url));
  }
  startTransfer(std::move(request));
}

// Starts one transfer, for a hop or for a download that begins again without its range. The result
// fields of the previous transfer are cleared, so a redirect's reply and body do not leak into the
// next one.
void Load::startTransfer(URLRequest request) {
  if (silenced_) return;
  TransferSpec spec;
  spec.url = request.url;
  spec.method = text::toUpperAscii(request.httpMethod.empty() ? std::string("GET") : request.httpMethod);
  // A copy: the cookie and range fields added below do not get into current_, so the next hop
  // looks up the cookies for its own URL.
  HTTPHeaders headers = request.headers;
  // The request's own userAgent wins over a User-Agent header, and the default is used when
  // neither is given.
  if (!request.userAgent.empty())
    headers.set("User-Agent", request.userAgent);
  else if (!headers.has("User-Agent"))
    headers.set("User-Agent", settings::defaultUserAgent());
  if (request.shouldHandleCookies && !headers.has("Cookie")) {
    std::string cookie = HTTPCookieStorage::sharedHTTPCookieStorage().cookieHeaderForUrl(request.url);
    if (!cookie.empty()) headers.set("Cookie", cookie);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    bool sendsBody = encodedBody_ && spec.method != "GET" && spec.method != "HEAD";
    if (sendsBody) {
      spec.body = encodedBody_;
      if (!headers.has("Content-Type") && !encodedContentType_.empty()) headers.set("Content-Type", encodedContentType_);
    }
    if (kind_ == LoadKind::Download) {
      if (resumeFrom_ > 0 && !restartWithoutRange_) {
        headers.set("Range", "bytes=" + std::to_string(resumeFrom_) + "-");
        if (!ifRange_.empty()) headers.set("If-Range", ifRange_);
      } else {
        // A range the caller put in the headers goes as well, because here the file is written
        // from its beginning.
        headers.remove("Range");
        headers.remove("If-Range");
      }
    }
    if (kind_ == LoadKind::Data) {
      // The whole load, every hop, has the data-task time.
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
      // With a limit of 60 seconds and 12 used up by earlier hops, 48 are left. The floor keeps
      // the value above zero when the time is already spent.
      spec.totalTimeout = std::max(0.001, settings::dataTaskTimeout() - elapsed);
    }
    current_ = request;
    redirectHop_ = false;
    response_.reset();
    body_.clear();
    writingFile_ = false;
  }
  spec.headers = headers.fields();
  spec.idleTimeout = request.timeoutInterval > 0 ? request.timeoutInterval : 60;
  // The size of the file on disk serves as the Range offset, so downloads ask for the plain bytes.
  spec.acceptCompressed = kind_ != LoadKind::Download;
  spec.caFile = settings::trustedCertificatesFile();

  auto self = shared_from_this();
  TransferEvents events;
  events.onHead = [self](const TransferHead& head) { return self->onHead(head); };
  events.onBody = [self](const char* bytes, std::size_t length) { return self->onBody(bytes, length); };
  events.onEnd = [self](const TransferEnd& end) { self->onEnd(end); };
  CurlEngine::TransferId id = CurlEngine::shared().start(std::move(spec), std::move(events));
  bool stop = false;
  {
    // The transfer already runs before its id is stored. A cancel in between found no id to stop,
    // so the state is looked at again and the transfer is stopped here.
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::Finished)
      stop = true;
    else
      transfer_ = id;
  }
  if (stop) CurlEngine::shared().cancel(id);
}

// Runs when a reply's header is complete. Returning false breaks the transfer off, which onEnd
// then sees as CURLE_WRITE_ERROR together with the flag set here.
bool Load::onHead(const TransferHead& head) {
  if (silenced_) return false;
  HTTPURLResponse r = responseFrom(head);
  bool handleCookies;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    handleCookies = current_.shouldHandleCookies;
  }
  // Done before the redirect test, so cookies set by a redirect reply are stored in time for the
  // next hop.
  if (handleCookies) HTTPCookieStorage::sharedHTTPCookieStorage().setCookiesFromHeaders(head.url, head.headers);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    response_ = r;
    // A redirect status without a Location leads nowhere and is treated as an ordinary reply.
    if (isRedirect(head.status) && head.headers.has("Location")) {
      redirectHop_ = true;
      return true;
    }
    // Happens, for example, when the file is already complete: 1000 bytes on disk ask for
    // "bytes=1000-", which a file of 1000 bytes does not have.
    if (kind_ == LoadKind::Download && head.status == 416 && resumeFrom_ > 0 && !restartWithoutRange_) {
      restartWithoutRange_ = true;  // the bytes on disk do not fit what the server has: start over
      return false;
    }
  }
  if (isSuccess(head.status)) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool isHead = text::equalsIgnoreCase(current_.httpMethod, "HEAD");
    std::int64_t announced = r.expectedContentLength;
    std::int64_t start = 0, total = -1;
    // For a continued file the limit applies to the whole: "bytes 400-999/1000" counts as 1000,
    // not as the 600 still to come. A total of "*" gives -1, and the check is then left to onBody.
    if (kind_ == LoadKind::Download && head.status == 206 && parseContentRange(r.headers.get("Content-Range"), start, total))
      announced = total;
    // An announced length says nothing of a compressed body's decoded size.
    const bool compressed = kind_ != LoadKind::Download && r.headers.has("Content-Encoding");
    // A HEAD reply announces a body it does not send.
    if (announced >= 0 && !compressed && !isHead && overLimitLocked(announced)) return false;
  }
  // Other statuses do not open the file, so an error page goes into body_ and a partial file on
  // disk stays untouched.
  if (kind_ == LoadKind::Download && isSuccess(head.status)) return openDownloadFile(r);
  if (kind_ == LoadKind::Stream) {
    auto self = shared_from_this();
    deliver([self, r] {
      if (self->cancelled_) return;
      auto onResponse = self->handler(&LoadHandlers::response);
      if (onResponse) onResponse(r);
    });
  }
  return true;
}

// Chooses between appending to the file and writing it anew. Appending needs a 206 that starts
// exactly at the resume offset and, when a validator was sent, carries the same one; otherwise two
// versions could be joined in one file.
bool Load::openDownloadFile(const HTTPURLResponse& response) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::int64_t start = 0, total = -1;
  const std::string validator = validatorOf(response);
  if (response.statusCode == 206 && resumeFrom_ > 0 && !restartWithoutRange_) {
    if (!parseContentRange(response.headers.get("Content-Range"), start, total) || start != resumeFrom_) {
      restartWithoutRange_ = true;  // not the part asked for: start the file over
      return false;
    }
    if (!ifRange_.empty() && validator != ifRange_) {
      restartWithoutRange_ = true;  // the rest of another file (If-Range ignored): start over
      return false;
    }
    file_ = std::fopen(downloadPath_.c_str(), "ab");
    resumed_ = true;
    bytesSoFar_ = resumeFrom_;
    // With the total given as "*", 400 bytes on disk and a length of 600 make 1000.
    if (total < 0 && response.expectedContentLength >= 0) total = resumeFrom_ + response.expectedContentLength;
    bytesExpected_ = total;
  } else {
    // The server ignored the Range (or none was asked): the file starts over.
    file_ = std::fopen(downloadPath_.c_str(), "wb");
    resumed_ = false;
    bytesSoFar_ = 0;
    std::int64_t expected = response.expectedContentLength;
    if (response.statusCode == 206 && parseContentRange(response.headers.get("Content-Range"), start, total) &&
        start == 0 && total >= 0)
      expected = total;
    bytesExpected_ = expected;
  }
  if (!file_) {
    // writingFile_ is still false here, and that is how onEnd tells a file that could not be
    // created from one that could not be written.
    writeFailed_ = true;
    return false;
  }
  writingFile_ = true;
  // Kept for a later attempt to continue this very file.
  if (validator.empty() || !download::writeValidator(downloadPath_, validator)) std::remove(validatorPath().c_str());
  return true;
}

// The caller must hold mutex_. A negative limit means none, and a size equal to the limit passes.
// The limit that was broken is noted for onEnd, which turns it into the error.
bool Load::overLimitLocked(std::int64_t bytes) {
  const std::int64_t limit = kind_ == LoadKind::Download ? maximumFileBytes_ : settings::maximumBodyBytes();
  if (limit < 0 || bytes <= limit) return false;
  limitExceeded_ = limit;
  return true;
}

void Load::postProgress() {
  // Lets at most one progress callback wait in the queue, however fast the chunks arrive.
  if (!hasProgress_ || progressPending_.exchange(true)) return;
  auto self = shared_from_this();
  deliver([self] {
    // Cleared before the counters are read, so bytes that arrive while the handler runs cause
    // another callback.
    self->progressPending_ = false;
    if (self->cancelled_) return;
    auto onProgress = self->handler(&LoadHandlers::progress);
    if (onProgress) onProgress(self->bytesSoFar_.load(), self->bytesExpected_.load());
  });
}

bool Load::onBody(const char* bytes, std::size_t length) {
  if (silenced_) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (redirectHop_) {
      // Kept because this body becomes the answer when the redirect is not followed. The size is
      // tested before the chunk is added, so the total can pass the mark by part of one chunk.
      if (body_.size() < kMaxRedirectBody) body_.insert(body_.end(), bytes, bytes + length);
      return true;
    }
    if (kind_ == LoadKind::Download && writingFile_) {
      // bytesSoFar_ starts at the resume offset, so the limit covers the whole file and not just
      // the bytes of this attempt.
      if (overLimitLocked(bytesSoFar_.load() + static_cast<std::int64_t>(length))) return false;
      if (!file_ || std::fwrite(bytes, 1, length, file_) != length) {
        writeFailed_ = true;
        return false;
      }
      bytesSoFar_ += static_cast<std::int64_t>(length);
    } else {
      // Data loads keep the body; streams keep it too, for the URL cache.
      if (overLimitLocked(static_cast<std::int64_t>(body_.size() + length))) return false;
      body_.insert(body_.end(), bytes, bytes + length);
    }
  }
  if (kind_ == LoadKind::Download) {
    postProgress();
  } else if (kind_ == LoadKind::Stream) {
    auto self = shared_from_this();
    // Copied because the callback may run after the engine has reused its buffer.
    Data chunk(bytes, bytes + length);
    deliver([self, chunk = std::move(chunk)] {
      if (self->cancelled_) return;
      auto onData = self->handler(&LoadHandlers::data);
      if (onData) onData(chunk);
    });
  }
  return true;
}

// Decides what a finished transfer means. The load's own flags are read before the curl code,
// because each refusal by onHead or onBody arrives as the same write error.
void Load::onEnd(const TransferEnd& end) {
  if (silenced_) return;
  bool restart = false, writeFailed = false, openedFile = false, redirect = false;
  std::int64_t limitExceeded = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    limitExceeded = limitExceeded_;
    transfer_ = 0;
    if (file_) {
      std::fclose(file_);
      file_ = nullptr;
    }
    openedFile = writingFile_;
    writeFailed = writeFailed_;
    redirect = redirectHop_;
    if (restartWithoutRange_ && resumeFrom_ > 0 && end.curlCode == CURLE_WRITE_ERROR && !writeFailed) {
      restart = true;
      // Setting the offset to 0 lets the restart happen once, since its condition asks for an
      // offset above 0.
      resumeFrom_ = 0;
    }
  }
  auto self = shared_from_this();
  if (restart) {
    APP_LOG(kLog, "range not honoured, starting over: " + loggable(currentUrl()));
    // The request of the current hop, so the restart does not walk the redirects again.
    URLRequest again = currentRequest();
    DispatchQueue::global()->async([self, again] { self->startTransfer(again); });
    return;
  }
  if (limitExceeded >= 0) {
    APP_LOG(kLog, "reply over the limit of " + std::to_string(limitExceeded) + " bytes: " + loggable(currentUrl()));
    // What is in the file is no start for another attempt.
    if (kind_ == LoadKind::Download && openedFile) {
      std::remove(downloadPath_.c_str());
      std::remove(validatorPath().c_str());
    }
    return fail(NetError::make(errc::kDataLengthExceedsMaximum, "", currentUrl()));
  }
  if (writeFailed)
    return fail(NetError::make(openedFile ? errc::kCannotWriteToFile : errc::kCannotCreateFile, "", currentUrl()));
  if (end.totalTimedOut)
    APP_LOG(kLog, "data task over the limit of " + platform::value::numberText(settings::dataTaskTimeout()) +
                      " seconds: " + loggable(currentUrl()));
  // A partial file and its validator stay on disk after a lost connection, and the next download
  // of that path continues from them.
  if (end.curlCode != CURLE_OK) {
    int code = end.idleTimedOut ? errc::kTimedOut : mapCurlCode(end.curlCode);
    APP_LOG_WARNING(kLog, "failed " + std::to_string(code) + " " + loggable(currentUrl()) + ": " + end.message);
    return fail(NetError::make(code, "", currentUrl()));
  }
  if (redirect) return followRedirect(end);
  finish();
}

void Load::followRedirect(const TransferEnd& end) {
  // Sixteen redirects are followed; the seventeenth ends the load.
  if (++redirects_ > kMaxRedirects) return fail(NetError::make(errc::kHTTPTooManyRedirects, "", currentUrl()));
  URLRequest next = currentRequest();
  HTTPURLResponse redirectResponse;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (response_) redirectResponse = *response_;
  }
  // The engine's resolved address is used if there is one; otherwise Location is resolved against
  // the current URL, so that a relative "/b" works too.
  std::string target = end.redirectUrl;
  if (target.empty()) {
    auto base = Url::parse(next.url);
    auto resolved = base ? base->resolve(redirectResponse.headers.get("Location")) : std::nullopt;
    if (resolved) target = resolved->absoluteString();
  }
  auto self = shared_from_this();
  if (target.empty()) {
    // A Location that does not resolve: the redirect reply is the answer.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Without this the body would still count as that of a redirect to follow; finish then hands
      // the reply to the caller with its 3xx status.
      redirectHop_ = false;
    }
    finish();
    return;
  }
  auto oldUrl = Url::parse(next.url);
  auto newUrl = Url::parse(target);
  int status = redirectResponse.statusCode;
  if (auto refusal = refusedRedirect(next, oldUrl, newUrl, status)) {
    APP_LOG_WARNING(kLog, "redirect refused (" + refusal->description + "): " + loggable(next.url) + " to " + loggable(target));
    refusal->failingUrl = target;
    return fail(*refusal);
  }
  next.url = target;
  // A 303 turns every method except HEAD into GET, and a 301 or 302 does so for POST: a PUT
  // answered by 302 stays a PUT with its body.
  if (status == 303 || ((status == 301 || status == 302) && text::equalsIgnoreCase(next.httpMethod, "POST"))) {
    if (!text::equalsIgnoreCase(next.httpMethod, "HEAD")) next.httpMethod = "GET";
    next.body = std::monostate{};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // startTransfer takes the body from here and not from the request, so both have to be
      // emptied.
      encodedBody_.reset();
    }
    next.headers.remove("Content-Type");
    next.headers.remove("Content-Length");
  }
  // Credentials go on only to the same host name. A URL that does not parse counts as another
  // host.
  if (!oldUrl || !newUrl || !text::equalsIgnoreCase(oldUrl->host(), newUrl->host()))
    next.headers.remove("Authorization");

  if (kind_ == LoadKind::Stream && hasRedirect_) {
    // The handler has three answers: none follows the redirect as prepared, a request with a URL
    // replaces it, and a request with an empty URL refuses it. The load goes no further until the
    // handler has run on the delivery queue.
    deliver([self, next, redirectResponse] {
      if (self->silenced_) return;
      auto onRedirect = self->handler(&LoadHandlers::redirect);
      std::optional<URLRequest> answer = onRedirect ? onRedirect(next, redirectResponse) : std::nullopt;
      if (!answer) return self->continueWith(next);
      if (!answer->url.empty()) return self->continueWith(*answer);
      // Refused: the redirect reply becomes the response.
      Data body;
      {
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->redirectHop_ = false;
        // Copied and not moved, because succeed still takes body_ for the final result.
        body = self->body_;
      }
      auto onResponse = self->handler(&LoadHandlers::response);
      if (onResponse) onResponse(redirectResponse);
      auto onData = self->handler(&LoadHandlers::data);
      if (onData && !body.empty()) onData(body);
      // Posted away because succeed may call a replaced cache, which could hold up the caller's
      // delivery queue.
      DispatchQueue::global()->async([self] { self->succeed(); });
    });
    return;
  }
  continueWith(next);
}

void Load::continueWith(URLRequest next) {
  auto self = shared_from_this();
  // Leaves the engine's or the caller's thread before the checks and the cache lookup of the next
  // hop.
  DispatchQueue::global()->async([self, next = std::move(next)] { self->prelude(next, false); });
}

// Ends the load with a stored reply and no transfer. A download gets the data written over its
// file from the start, whatever was there before.
void Load::serveCached(std::shared_ptr<CachedURLResponse> cached) {
  HTTPURLResponse response = cached->response;
  if (response.url.empty()) response.url = currentUrl();
  auto self = shared_from_this();
  if (kind_ == LoadKind::Download) {
    std::FILE* f = std::fopen(downloadPath_.c_str(), "wb");
    bool ok = f && (cached->data.empty() ||
                    std::fwrite(cached->data.data(), 1, cached->data.size(), f) == cached->data.size());
    if (f) std::fclose(f);
    if (!ok) return fail(NetError::make(f ? errc::kCannotWriteToFile : errc::kCannotCreateFile, "", currentUrl()));
    // Both counters get the full size, so the single progress callback shows the file as complete.
    bytesSoFar_ = static_cast<std::int64_t>(cached->data.size());
    bytesExpected_ = bytesSoFar_.load();
    postProgress();
    if (!markFinished()) return;
    finalDelivery([self, response](LoadHandlers& handlers) {
      DownloadResult result;
      result.response = response;
      result.path = self->downloadPath_;
      result.length = fileSize(self->downloadPath_);
      if (handlers.downloadComplete) handlers.downloadComplete(result);
    });
    return;
  }
  if (!markFinished()) return;
  finalDelivery([self, response, cached](LoadHandlers& handlers) {
    if (self->kind_ == LoadKind::Stream) {
      // A stream sees the same order as from the network, response, data, then complete, but all
      // within the final callback.
      if (handlers.response) handlers.response(response);
      if (handlers.data && !cached->data.empty()) handlers.data(cached->data);
    }
    HTTPResult result;
    result.response = response;
    result.data = cached->data;
    if (handlers.complete) handlers.complete(result);
  });
}

// Ends a load whose transfer went through, whatever the HTTP status. The reply is stored before
// markFinished, so a load cancelled in between can still leave its reply in the cache while this
// result is not delivered.
void Load::succeed() {
  if (silenced_) return;
  HTTPResult result;
  bool resumed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    result.response = response_;
    result.data = std::move(body_);
    body_.clear();
    resumed = resumed_;
  }
  int status = result.statusCode();
  // Offered to the shared cache before the caller hears of it, so the next
  // request already finds what was kept.
  if (kind_ != LoadKind::Download && result.response && isSuccess(status) && status != 206) {
    auto cached = CachedURLResponse::create(*result.response, result.data);
    URLCache::sharedURLCache()->storeCachedResponse(std::move(cached), currentRequest());
  }
  if (validatesStatusCode_ && result.response && !isSuccess(status)) {
    // The error comes in addition: the response and its body are still passed on, so the caller
    // can read what the server said.
    result.error = NetError::make(errc::kBadServerResponse,
                                  "Request failed: " + reasonPhrase(status) + " (" + std::to_string(status) + ")",
                                  currentUrl());
  }
  if (kind_ == LoadKind::Download) {
    if (isSuccess(status)) std::remove(validatorPath().c_str());  // complete: nothing to continue
    postProgress();
  }
  if (!markFinished()) return;
  auto self = shared_from_this();
  finalDelivery([self, result = std::move(result), resumed](LoadHandlers& handlers) {
    if (self->kind_ == LoadKind::Download) {
      DownloadResult download;
      download.response = result.response;
      download.path = self->downloadPath_;
      download.length = fileSize(self->downloadPath_);
      download.resumed = resumed && isSuccess(result.statusCode());
      download.error = result.error;
      if (handlers.downloadComplete) handlers.downloadComplete(download);
    } else if (handlers.complete) {
      handlers.complete(result);
    }
  });
}

// Ends a load with an error. The last response seen goes along, so a reply that broke the size
// limit, or the redirect reply behind a refused target, can still be inspected; it is empty when
// no head arrived.
void Load::fail(NetError error) {
  closeFile();
  std::optional<HTTPURLResponse> response;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    response = response_;
  }
  if (!markFinished()) return;
  // Timeouts and lost connections get no second warning here.
  if (error.code != errc::kTimedOut && error.code != errc::kNetworkConnectionLost)
    APP_LOG_WARNING(kLog, "error " + std::to_string(error.code) + " " + loggable(error.failingUrl));
  auto self = shared_from_this();
  finalDelivery([self, error = std::move(error), response](LoadHandlers& handlers) {
    if (self->kind_ == LoadKind::Download) {
      DownloadResult result;
      result.response = response;
      result.path = self->downloadPath_;
      result.length = fileSize(self->downloadPath_);
      result.error = error;
      if (handlers.downloadComplete) handlers.downloadComplete(result);
    } else {
      HTTPResult result;
      result.response = response;
      result.error = error;
      // Streams are told of the failure here too, after any response and data callbacks already
      // queued.
      if (handlers.complete) handlers.complete(result);
    }
  });
}

}  // namespace platform::net::detail
