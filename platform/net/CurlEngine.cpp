/*
 * Runs HTTP and file transfers on one detached worker thread that drives the libcurl multi handle.
 * Callers build and configure a Transfer on their own thread, put it in a mutex-guarded list and
 * wake the worker. Each round of run takes those lists, runs blocks, admits new transfers, drops
 * cancelled ones, lets libcurl move bytes, then ends the transfers that are done or out of time.
 * libcurl calls back into Transfer, which gathers header lines into one head and passes the body
 * on, decoded if need be. finish reports an end while drop is silent; both hand the freed per-host
 * slot to the next transfer in line.
 */
#include "platform/net/CurlEngine.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/net/ContentDecoder.h"

namespace platform::net::detail {
namespace {

// Seconds on the monotonic clock, so a change of the system's time cannot make a transfer expire.
// Only differences between two readings mean anything.
double steadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// "scheme://host:port" of an HTTP URL: the key of the per-host connection
// limit. Empty (no limit) for file URLs and what does not parse.
std::string hostKey(const std::string& url) {
  auto parsed = Url::parse(url);
  if (!parsed || !parsed->hasAuthority() || parsed->host().empty()) return "";
  std::string scheme = text::toLowerAscii(parsed->scheme());
  if (scheme != "http" && scheme != "https") return "";
  int port = parsed->port().value_or(scheme == "https" ? 443 : 80);
  return scheme + "://" + text::toLowerAscii(parsed->host()) + ":" + std::to_string(port);
}

// libcurl's header data is not null-terminated, so the line is built from its size; the line break
// goes, and a bare "\r\n" becomes the empty line that ends a header block.
std::string trimLine(const char* data, std::size_t size) {
  std::string line(data, size);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

}  // namespace

// libcurl holds raw pointers to this object (its private data and the callbacks' data) and to
// errorBuffer and the body bytes. It must therefore stay at one address until its handle is gone,
// which is why it lives behind a unique_ptr and only that pointer moves between the lists.
struct Transfer {
  CurlEngine::TransferId id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  TransferSpec spec;
  TransferEvents events;
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  std::string host;  // hostKey(spec.url)

  // Header parsing.
  int pendingStatus = 0;
  std::vector<std::pair<std::string, std::string>> pendingFields;
  bool headSeen = false;
  int finalStatus = 0;
  bool aborted = false;

  // Decoding of a compressed body (our own, so that a stream cut short is seen).
  std::unique_ptr<ContentDecoder> decoder;
  bool decodeFailed = false;

  // Idle and total time-outs.
  double startedAt = 0;
  double lastActivity = 0;
  curl_off_t lastDown = 0;
  curl_off_t lastUp = 0;

  // The handle goes before the header list, which it still refers to. finish and drop take the
  // handle off the multi handle before they let the transfer be destroyed.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }

  void touch() { lastActivity = steadyNow(); }

  // Hands the gathered header block to onHead once; later calls return true at once. The empty
  // line after the headers, the first body bytes and finish can each be the first to call it.
  // False means that onHead refused, and the libcurl callbacks turn that into a stop.
  bool deliverHead() {
    if (headSeen) return true;
    headSeen = true;
    TransferHead head;
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    head.status = pendingStatus ? pendingStatus : static_cast<int>(code);
    // A file: load has no status line, so both sources give 0; it is reported as 200.
    if (head.status == 0 && text::hasPrefixIgnoreCase(spec.url, "file:")) head.status = 200;
    finalStatus = head.status;
    for (auto& [name, value] : pendingFields) head.headers.add(std::move(name), std::move(value));
    pendingFields.clear();
    // The reply to a HEAD may name a Content-Encoding but has no body to decode. A null decoder
    // makes onBodyBytes pass the bytes on unchanged.
    if (spec.acceptCompressed && spec.method != "HEAD")
      decoder = ContentDecoder::forEncoding(head.headers.get("Content-Encoding"));
    char* effective = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
    head.url = effective ? effective : spec.url;
    if (events.onHead && !events.onHead(head)) {
      aborted = true;
      return false;
    }
    return true;
  }

  // Called by libcurl with one complete header line at a time. Returning anything but the given
  // length makes libcurl fail the transfer with CURLE_WRITE_ERROR, so lines that are skipped must
  // still return length.
  static size_t onHeaderLine(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::size_t length = size * count;
    t->touch();
    std::string line = trimLine(data, length);
    if (text::hasPrefix(line, "HTTP/")) {
      // A new status line: an informational reply or a redirect hop starts over.
      t->pendingFields.clear();
      t->pendingStatus = 0;
      auto space = line.find(' ');
      // In "HTTP/1.1 404 Not Found" the first space is at index 8, and atoi reads 404 from index 9
      // up to the next space. A line without a space leaves the status at 0.
      if (space != std::string::npos) t->pendingStatus = std::atoi(line.c_str() + space + 1);
      return length;
    }
    if (line.empty()) {
      if (t->pendingStatus >= 100 && t->pendingStatus < 200) return length;  // 100 Continue and friends
      if (t->pendingStatus == 0) return length;  // not HTTP (file:): wait for the body
      return t->deliverHead() ? length : 0;
    }
    if (line[0] == ' ' || line[0] == '\t') {
      // An obsolete folded continuation line: append to the last field.
      if (!t->pendingFields.empty()) t->pendingFields.back().second += " " + text::trim(line);
      return length;
    }
    auto colon = line.find(':');
    if (colon == std::string::npos) return length;
    // Split at the first colon only, so a value may hold colons itself: "Location: a:b" gives
    // "Location" and "a:b".
    t->pendingFields.emplace_back(line.substr(0, colon), text::trim(line.substr(colon + 1)));
    return length;
  }

  static size_t onBodyBytes(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::size_t length = size * count;
    t->touch();
    // A file: load gets its head here, since its status stays 0 and the empty header line is
    // passed over.
    if (!t->headSeen && !t->deliverHead()) return 0;
    if (t->decoder) {
      auto sink = [t](const char* bytes, std::size_t n) { return !t->events.onBody || t->events.onBody(bytes, n); };
      // Both failures return 0, which libcurl reports as a write error. The flags keep them apart:
      // decodeFailed lets finish put a content-encoding error in its place.
      switch (t->decoder->feed(data, length, sink)) {
        case ContentDecoder::Result::Ok: return length;
        case ContentDecoder::Result::Stopped: t->aborted = true; return 0;
        case ContentDecoder::Result::Corrupt: t->decodeFailed = true; return 0;
      }
    }
    if (t->events.onBody && !t->events.onBody(data, length)) {
      t->aborted = true;
      return 0;
    }
    return length;
  }

  // libcurl calls this regularly even when nothing moves, so only a changed byte count is taken as
  // activity. This is what keeps a long upload alive, as no header or body arrives meanwhile. A
  // return value other than 0 would abort the transfer.
  static int onProgress(void* self, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(self);
    if (dlnow != t->lastDown || ulnow != t->lastUp) {
      t->lastDown = dlnow;
      t->lastUp = ulnow;
      t->touch();
    }
    return 0;
  }
};

struct CurlEngine::Impl {
  std::mutex mutex;
  std::condition_variable idle;
  CURLM* multi = nullptr;
  std::thread worker;
  std::atomic<TransferId> nextId{0};

  // Commands for the worker, guarded by mutex.
  std::deque<std::unique_ptr<Transfer>> toAdd;
  std::vector<TransferId> toCancel;
  std::deque<std::function<void()>> toRun;
  bool cancelAll = false;
  // Each cancelAllAndWait takes the next number and waits until cancelAllDone reaches it. If
  // requests 4 and 5 both come in before the worker looks, one sweep sets cancelAllDone to 5 and
  // releases both callers.
  std::uint64_t cancelAllRequested = 0;
  std::uint64_t cancelAllDone = 0;

  // Owned by the worker thread.
  std::map<TransferId, std::unique_ptr<Transfer>> active;
  std::map<std::string, int> runningPerHost;
  std::map<std::string, std::deque<std::unique_ptr<Transfer>>> waitingPerHost;
  // Copies of the sizes for other threads to read without a lock, as the maps themselves belong to
  // the worker. updateCounts refreshes them.
  std::atomic<std::size_t> activeCount{0};
  std::atomic<std::size_t> waitingCount{0};

  // The one multi call made from other threads, as libcurl allows. A wakeup sent while the worker
  // is not in curl_multi_poll makes its next poll return at once, so no command waits out the
  // sleep.
  void wake() { curl_multi_wakeup(multi); }

  // Turns the spec into libcurl options. start calls it on the caller's thread before the transfer
  // is in any list, so it needs no lock.
  bool configure(Transfer& t) {
    CURL* e = t.easy;
    const TransferSpec& s = t.spec;
    curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Keeps libcurl from using signals for time-outs, which a process with several threads cannot
    // allow.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A file is read only when the load asked for one (the loader checks
    // the request's right to it); an HTTP transfer never turns into one.
    const bool localFile = text::hasPrefixIgnoreCase(s.url, "file:");
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, localFile ? "file" : "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // loads follow redirects themselves
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, s.caFile.c_str());
    // At least 1 ms, because 0 would select libcurl's own default connect time-out: 0.0002 s is
    // 0.2 ms and becomes 1, while 60 s gives 60000.
    long connectMs = static_cast<long>(std::max(1.0, s.idleTimeout * 1000.0));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    // Bodies are decoded here (Transfer::decoder), not by libcurl, which takes
    // a compressed stream that breaks off for a complete one.
    curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeaderLine);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBodyBytes);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);

    const std::string method = text::toUpperAscii(s.method);
    t.host = hostKey(s.url);
    // libcurl sends a request again, on its own, when the kept-alive connection
    // it reused closes before any byte of the reply: right for GET and HEAD
    // only, so every other request gets a connection of its own.
    if (method != "GET" && method != "HEAD") curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    if (method == "HEAD") {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method != "GET" || s.body) {
      if (s.body) {
        // libcurl does not copy POSTFIELDS; the bytes stay valid because spec.body shares
        // ownership of them for the life of the transfer. The explicit size lets a body contain
        // zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body->size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, s.body->empty() ? "" : reinterpret_cast<const char*>(s.body->data()));
      } else if (method == "POST" || method == "PUT" || method == "PATCH") {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
      }
      // POSTFIELDS makes the request a POST, and this replaces just the verb: a PUT with a body
      // goes out as PUT, and a DELETE without one is a plain request named DELETE.
      if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    bool hasExpect = false;
    bool hasContentType = false;
    bool hasAcceptEncoding = false;
    for (const auto& [name, value] : s.headers) {
      if (text::equalsIgnoreCase(name, "Accept-Encoding")) hasAcceptEncoding = true;
      // In libcurl's header list "Name:" removes a header, while "Name;" sends it with an empty
      // value. The same rule makes the "Expect:" and "Content-Type:" entries below suppress what
      // libcurl would add.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      t.headerList = curl_slist_append(t.headerList, line.c_str());
      if (text::equalsIgnoreCase(name, "Expect")) hasExpect = true;
      if (text::equalsIgnoreCase(name, "Content-Type")) hasContentType = true;
    }
    // No "Expect: 100-continue" round trip, and no form type made up for a raw body.
    if (!hasExpect) t.headerList = curl_slist_append(t.headerList, "Expect:");
    // A caller's own Accept-Encoding is sent in place of this one; the reply is still decoded as
    // long as acceptCompressed is set.
    if (s.acceptCompressed && !hasAcceptEncoding)
      t.headerList = curl_slist_append(t.headerList, "Accept-Encoding: gzip, deflate");
    if (!hasContentType && s.body) t.headerList = curl_slist_append(t.headerList, "Content-Type:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    return true;
  }

  void updateCounts() {
    activeCount = active.size();
    std::size_t waiting = 0;
    for (const auto& [host, queue] : waitingPerHost) waiting += queue.size();
    waitingCount = waiting;
  }

  // Puts a new transfer on a connection, or in its host's line when the host has
  // all its slots taken.
  void admit(std::unique_ptr<Transfer> t) {
    // With six transfers running to a host, the seventh waits in its line. A transfer with an
    // empty key is never held back.
    if (!t->host.empty() && runningPerHost[t->host] >= kMaxConnectionsPerHost) {
      waitingPerHost[t->host].push_back(std::move(t));
      return;
    }
    launch(std::move(t));
  }

  void launch(std::unique_ptr<Transfer> t) {
    TransferId id = t->id;
    Transfer* raw = t.get();
    if (!t->host.empty()) ++runningPerHost[t->host];
    // Both clocks start here and not in start, so time spent waiting for a slot counts against
    // neither time-out.
    t->touch();
    t->startedAt = t->lastActivity;
    // Must come before the handle is added: if that fails, finish expects the transfer in active
    // and its slot counted. raw is needed because t has been moved from.
    active.emplace(id, std::move(t));
    if (curl_multi_add_handle(multi, raw->easy) != CURLM_OK) finish(raw, CURLE_FAILED_INIT, false);
  }

  // A transfer of `host` left its connection: the next one waiting takes the slot.
  void release(const std::string& host) {
    if (host.empty()) return;
    auto running = runningPerHost.find(host);
    if (running != runningPerHost.end() && --running->second <= 0) runningPerHost.erase(running);
    auto waiting = waitingPerHost.find(host);
    if (waiting == waitingPerHost.end()) return;
    // front is valid because a line is removed from the map as soon as it is empty. The count goes
    // from 6 to 5 above and back to 6 in launch, so the limit holds.
    std::unique_ptr<Transfer> next = std::move(waiting->second.front());
    waiting->second.pop_front();
    if (waiting->second.empty()) waitingPerHost.erase(waiting);
    launch(std::move(next));
  }

  // Ends a transfer and reports it. Everything onEnd needs is copied or moved out first, since
  // erasing from active destroys *t. onEnd comes last, when the slot has been passed on and the
  // counts are up to date.
  void finish(Transfer* t, CURLcode code, bool idleTimeout, bool totalTimeout = false) {
    TransferEnd end;
    // A decoding failure replaces the write error that libcurl reports for it. A stream that
    // breaks off is caught only if body bytes arrived, so an empty body that names a
    // Content-Encoding is no error.
    if (t->decodeFailed) {
      code = CURLE_BAD_CONTENT_ENCODING;
      std::snprintf(t->errorBuffer, sizeof t->errorBuffer, "the body is not what its Content-Encoding says");
    } else if (code == CURLE_OK && t->decoder && t->decoder->fed() && !t->decoder->ended()) {
      code = CURLE_BAD_CONTENT_ENCODING;
      std::snprintf(t->errorBuffer, sizeof t->errorBuffer, "the compressed body ends before its stream does");
    }
    end.curlCode = static_cast<int>(code);
    end.idleTimedOut = idleTimeout;
    end.totalTimedOut = totalTimeout;
    end.message = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
    // A successful transfer without a body may not have delivered its head yet, as with an empty
    // file. This must precede the reading of headSeen and finalStatus.
    if (code == CURLE_OK && !t->headSeen) t->deliverHead();
    end.headSeen = t->headSeen;
    end.status = t->finalStatus;
    char* redirect = nullptr;
    // As libcurl does not follow redirects here, it gives the target as an absolute URL. The
    // string belongs to the handle, so it is copied before the handle goes.
    if (curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect) end.redirectUrl = redirect;
    auto events = std::move(t->events);
    std::string host = t->host;
    curl_multi_remove_handle(multi, t->easy);
    active.erase(t->id);
    release(host);
    updateCounts();
    if (events.onEnd) events.onEnd(end);
  }

  void drop(TransferId id) {
    auto it = active.find(id);
    if (it == active.end()) {
      // Not running, so perhaps still in a host's line. Such a transfer holds no slot, hence no
      // release; an id found nowhere is ignored.
      for (auto waiting = waitingPerHost.begin(); waiting != waitingPerHost.end(); ++waiting) {
        auto& line = waiting->second;
        auto found = std::find_if(line.begin(), line.end(), [id](const auto& t) { return t->id == id; });
        if (found == line.end()) continue;
        line.erase(found);
        if (line.empty()) waitingPerHost.erase(waiting);
        break;
      }
      updateCounts();
      return;
    }
    // Copied because the erase below destroys the transfer, and release still needs the key.
    std::string host = it->second->host;
    curl_multi_remove_handle(multi, it->second->easy);
    // The events (and what they hold) go with the transfer, on this thread.
    active.erase(it);
    release(host);
    updateCounts();
  }

  void run() {
    for (;;) {
      std::deque<std::unique_ptr<Transfer>> adding;
      std::vector<TransferId> cancelling;
      std::deque<std::function<void()>> blocks;
      bool dropAll = false;
      std::uint64_t dropAllTicket = 0;
      {
        // The lists are swapped out so that the blocks run without the mutex: a block may call
        // start or cancel, which lock it themselves.
        std::lock_guard<std::mutex> lock(mutex);
        adding.swap(toAdd);
        cancelling.swap(toCancel);
        blocks.swap(toRun);
        if (cancelAll) {
          dropAll = true;
          cancelAll = false;
          dropAllTicket = cancelAllRequested;
        }
      }
      for (auto& fn : blocks) fn();
      blocks.clear();
      {
        // What those blocks started is admitted in this round.
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& t : toAdd) adding.push_back(std::move(t));
        toAdd.clear();
      }
      for (auto& t : adding) admit(std::move(t));
      updateCounts();
      for (TransferId id : cancelling) drop(id);
      if (dropAll) {
        // The lines are emptied first; otherwise each drop below would launch the next waiting
        // transfer, which is not among the ids collected here.
        waitingPerHost.clear();
        std::vector<TransferId> ids;
        for (auto& [id, t] : active) ids.push_back(id);
        for (TransferId id : ids) drop(id);
        {
          std::lock_guard<std::mutex> lock(mutex);
          // Set under the mutex so that a waiting caller cannot check the number and then miss the
          // notification.
          cancelAllDone = dropAllTicket;
        }
        idle.notify_all();
      }

      int running = 0;
      curl_multi_perform(multi, &running);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        // Reads back the pointer that configure stored. The result is passed by value, since msg
        // is no longer valid once finish removes the handle.
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (t) finish(t, msg->data.result, false);
      }

      // Idle time-outs: no byte moved for the request's time-out interval; and
      // total time-outs: the transfer ran longer than it may in all.
      double now = steadyNow();
      double nextDeadline = now + 1.0;
      // Collected first and finished after the loop, because finish erases from active and may
      // launch a waiting transfer into it.
      std::vector<std::pair<Transfer*, bool>> expired;  // (transfer, past its total time)
      for (auto& [id, t] : active) {
        // A zero or negative time-out counts as one millisecond.
        double idleDeadline = t->lastActivity + std::max(0.001, t->spec.idleTimeout);
        double totalDeadline = t->spec.totalTimeout > 0 ? t->startedAt + t->spec.totalTimeout : idleDeadline;
        if (totalDeadline <= now)
          expired.emplace_back(t.get(), true);
        else if (idleDeadline <= now)
          expired.emplace_back(t.get(), false);
        else
          nextDeadline = std::min(nextDeadline, std::min(idleDeadline, totalDeadline));
      }
      for (auto [t, total] : expired) finish(t, CURLE_OPERATION_TIMEDOUT, true, total);

      long curlTimeout = -1;
      curl_multi_timeout(multi, &curlTimeout);
      // The extra millisecond makes up for the cut to whole milliseconds: 500.7 ms left becomes
      // 501, so the worker does not wake just before the deadline and go round for nothing.
      int waitMs = static_cast<int>(std::max(0.0, (nextDeadline - steadyNow()) * 1000.0)) + 1;
      if (curlTimeout >= 0 && curlTimeout < waitMs) waitMs = static_cast<int>(curlTimeout);
      // Without running transfers there is no deadline to meet, and none can be waiting either; a
      // wakeup still ends the sleep early.
      if (active.empty()) waitMs = 1000;
      curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }
  }
};

CurlEngine::CurlEngine() : impl_(new Impl) {
  // Global set-up and the multi handle must be ready before the worker starts, as run uses them at
  // once.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  impl_->multi = curl_multi_init();
  // The per-host limit is the engine's own (admit and release), so libcurl has none.
  curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 0L);
  impl_->worker = std::thread([impl = impl_] { impl->run(); });
  impl_->worker.detach();  // lives for the process
}

CurlEngine& CurlEngine::shared() {
  static CurlEngine* engine = new CurlEngine();  // never destroyed: its thread runs for the process
  return *engine;
}

CurlEngine::TransferId CurlEngine::start(TransferSpec spec, TransferEvents events) {
  auto t = std::make_unique<Transfer>();
  // Counts up from 1, so 0 is never the id of a transfer.
  t->id = ++impl_->nextId;
  t->spec = std::move(spec);
  t->events = std::move(events);
  t->easy = curl_easy_init();
  TransferId id = t->id;
  if (!t->easy) {
    TransferEnd end;
    end.curlCode = CURLE_FAILED_INIT;
    end.message = "cannot create a transfer";
    if (t->events.onEnd) t->events.onEnd(end);
    return id;
  }
  impl_->configure(*t);
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->toAdd.push_back(std::move(t));
  }
  impl_->wake();
  return id;
}

void CurlEngine::perform(std::function<void()> block) {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->toRun.push_back(std::move(block));
  }
  impl_->wake();
}

void CurlEngine::cancel(TransferId id) {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // The worker has not taken it yet, so it can be removed here without a wakeup. Otherwise the
    // id goes to the worker, whose drop ignores one it does not know.
    for (auto it = impl_->toAdd.begin(); it != impl_->toAdd.end(); ++it) {
      if ((*it)->id == id) {
        impl_->toAdd.erase(it);
        return;
      }
    }
    impl_->toCancel.push_back(id);
  }
  impl_->wake();
}

// Must not be called on the worker thread, which would then wait for a sweep that only it can do.
void CurlEngine::cancelAllAndWait() {
  std::deque<std::unique_ptr<Transfer>> notStarted;
  std::unique_lock<std::mutex> lock(impl_->mutex);
  notStarted.swap(impl_->toAdd);
  impl_->cancelAll = true;
  std::uint64_t ticket = ++impl_->cancelAllRequested;
  lock.unlock();
  impl_->wake();
  lock.lock();
  impl_->idle.wait(lock, [&] { return impl_->cancelAllDone >= ticket; });
  lock.unlock();
  // Destroyed after the unlock, so whatever their callbacks hold is released without the mutex
  // held.
  notStarted.clear();
}

std::size_t CurlEngine::activeTransfers() const { return impl_->activeCount; }

std::size_t CurlEngine::waitingTransfers() const { return impl_->waitingCount; }

}  // namespace platform::net::detail
