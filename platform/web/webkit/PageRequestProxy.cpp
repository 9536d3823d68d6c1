/*
 * Answers the engine's connections on a loopback socket, one request on each, by loading it
 * through platform::net. acceptLoop gives accepted sockets to detached workers; serve reads the
 * request and picks forward for a plain one, or for CONNECT intercept and, when that declines,
 * tunnel. forward builds a net::URLRequest, puts back a body left with holdBody, waits on a
 * ReplyCollector and writes the reply in one go. Workers share held bodies, failures, trusted
 * hosts and open descriptors under mutex_, and stop() ends the acceptor before it waits for them.
 */
#include "platform/web/webkit/PageRequestProxy.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/URLConnection.h"

namespace platform::web {
namespace {

// Bounds the request line and headers together. The check follows each read that found no blank
// line: at 65536 bytes reading goes on, at 65537 it stops, so the buffer can pass the bound by up
// to one chunk.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// send() may take fewer bytes than asked, so the loop moves on by what was taken. After false,
// part of the data may already have gone out.
bool sendAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; a SIGPIPE would by default
    // end the whole process.
    ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// One connection's bytes: the socket itself, or TLS over it.
struct PageRequestProxy::Stream {
  // Borrowed, like tls: a Stream closes and frees nothing, so it can be a temporary around the
  // worker's descriptor.
  int fd = -1;
  SSL* tls = nullptr;
  ssize_t read(char* buffer, std::size_t size) const {
    if (!tls) return ::recv(fd, buffer, size, 0);
    int n = SSL_read(tls, buffer, static_cast<int>(size));
    // An orderly TLS close and an error both become -1; callers test only n <= 0, as they do for
    // recv().
    return n > 0 ? n : -1;
  }
  bool write(const char* data, std::size_t length) const {
    if (!tls) return sendAll(fd, data, length);
    while (length > 0) {
      int n = SSL_write(tls, data, static_cast<int>(length));
      if (n <= 0) return false;
      data += n;
      length -= static_cast<std::size_t>(n);
    }
    return true;
  }
};

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char can hold.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A string of blanks gives "". For " a b \r" b is 1 and e is 3, so substr(1, 3) gives "a b".
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// A request as the engine wrote it to its proxy.
struct PageRequestProxy::Request {
  std::string method;
  std::string target;  // absolute URL, or host:port for CONNECT
  std::vector<std::pair<std::string, std::string>> headers;
  Data body;
};

namespace {

using Stream = PageRequestProxy::Stream;
using ProxyRequest = PageRequestProxy::Request;


// Reads the head and a Content-Length body; false on a broken or oversized request.
bool readRequest(const Stream& stream, ProxyRequest& out) {
  std::string buffer;
  char chunk[8192];
  std::size_t headEnd = std::string::npos;
  // The search covers the whole buffer each time, so a blank line split between two reads is still
  // found.
  while (headEnd == std::string::npos) {
    ssize_t n = stream.read(chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    headEnd = buffer.find("\r\n\r\n");
    if (headEnd == std::string::npos && buffer.size() > kMaxHeadBytes) return false;
  }
  std::string head = buffer.substr(0, headEnd);
  // Bytes read past the blank line are the start of the body; they cannot be read from the stream
  // again.
  std::string rest = buffer.substr(headEnd + 4);
  std::size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  auto sp1 = requestLine.find(' ');
  auto sp2 = requestLine.rfind(' ');
  if (sp1 == std::string::npos || sp2 == sp1) return false;
  out.method = requestLine.substr(0, sp1);
  out.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  std::size_t contentLength = 0;
  // A head of one line has no fields: pos starts at its end and the loop is skipped.
  std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    std::size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    pos = end + 2;
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
    if (lower(name) == "content-length") contentLength = static_cast<std::size_t>(std::strtoull(value.c_str(), nullptr, 10));
    if (lower(name) == "transfer-encoding") return false;  // the engine sends lengths
    out.headers.emplace_back(name, value);
  }
  while (rest.size() < contentLength) {
    ssize_t n = stream.read(chunk, sizeof chunk);
    if (n <= 0) return false;
    rest.append(chunk, static_cast<std::size_t>(n));
  }
  // Bytes past the declared length are dropped: with a length of 5 and 8 bytes at hand, the body
  // is the first 5.
  out.body.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(rest.size(), contentLength)));
  return true;
}

// Header fields that belong to one hop, or that platform::net writes itself.
bool hopField(const std::string& name) {
  // Entries must be in lower case, as the name is lowered before it is compared. The cookie field
  // is listed because forward() writes a merged one itself.
  static const char* const fields[] = {"connection",  "proxy-connection", "keep-alive", "te",
                                       "trailer",     "upgrade",          "host",       "accept-encoding",
                                       "content-length", "cookie",        "proxy-authorization"};
  std::string n = lower(name);
  return std::any_of(std::begin(fields), std::end(fields), [&](const char* f) { return n == f; });
}

// Collects one reply, redirects refused, for the serving thread that waits.
class ReplyCollector : public net::URLConnectionDelegate {
 public:
  std::optional<net::URLRequest> willSendRequest(net::URLConnection&, const net::URLRequest&,
                                                 const net::HTTPURLResponse&) override {
    return refuseRedirect();
  }
  void didReceiveResponse(net::URLConnection&, const net::HTTPURLResponse& response) override {
    std::lock_guard<std::mutex> lock(mutex);
    this->response = response;
  }
  void didReceiveData(net::URLConnection&, const Data& data) override {
    std::lock_guard<std::mutex> lock(mutex);
    body.insert(body.end(), data.begin(), data.end());
  }
  void didFinishLoading(net::URLConnection&) override { end(std::nullopt); }
  void didFailWithError(net::URLConnection&, const net::NetError& e) override { end(e); }

  // Success and failure both end here, so the waiting worker wakes either way. error and done
  // change under one lock: whoever sees done also sees the error.
  void end(std::optional<net::NetError> e) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      error = std::move(e);
      done = true;
    }
    cv.notify_all();
  }
  // False when the time runs out first. The predicate is tested before sleeping, so an end() that
  // came earlier is not missed, and a spurious wake-up does not count as the end.
  bool wait(double seconds) {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return done; });
  }

  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  std::optional<net::HTTPURLResponse> response;
  Data body;
  std::optional<net::NetError> error;
};

// HTTP clients go by the number, so a code without an entry, such as 500, can do with "Status".
std::string reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    default: return "Status";
  }
}

// The reply as the engine reads it: the body decoded by platform::net, so
// the length is ours and no content coding is named.
std::string replyHead(const net::HTTPURLResponse& response, std::size_t bodyLength) {
  std::string head = "HTTP/1.1 " + std::to_string(response.statusCode) + " " + reasonPhrase(response.statusCode) + "\r\n";
  bool hasType = false;
  for (const auto& [name, value] : response.headers.fields()) {
    std::string n = lower(name);
    // Passing these on would make the engine decode a decoded body again, or wait for a length
    // that no longer fits.
    if (n == "content-encoding" || n == "content-length" || n == "transfer-encoding" || n == "connection" ||
        n == "keep-alive")
      continue;
    if (n == "content-type") hasType = true;
    head += name + ": " + value + "\r\n";
  }
  // A type known only from the response object is written out, for example as "text/html;
  // charset=utf-8"; a Content-Type among the headers is kept as it came.
  if (!hasType && !response.mimeType.empty()) {
    head += "Content-Type: " + response.mimeType;
    if (!response.textEncodingName.empty()) head += "; charset=" + response.textEncodingName;
    head += "\r\n";
  }
  head += "Content-Length: " + std::to_string(bodyLength) + "\r\nConnection: close\r\n\r\n";
  return head;
}

// The platform store's cookies, then those only the page's own document.cookie
// made (names the store does not have).
std::string mergedCookies(const std::string& store, const std::string& engine) {
  // "a=1; b=2" gives the names a and b. A pair without '=' counts as a name in full, since
  // substr(0, npos) takes all of it.
  auto names = [](const std::string& header) {
    std::set<std::string> out;
    std::size_t pos = 0;
    while (pos < header.size()) {
      std::size_t end = header.find(';', pos);
      if (end == std::string::npos) end = header.size();
      std::string pair = trim(header.substr(pos, end - pos));
      out.insert(pair.substr(0, pair.find('=')));
      pos = end + 1;
    }
    return out;
  };
  std::set<std::string> known = names(store);
  std::string out = store;
  std::size_t pos = 0;
  while (pos < engine.size()) {
    std::size_t end = engine.find(';', pos);
    if (end == std::string::npos) end = engine.size();
    std::string pair = trim(engine.substr(pos, end - pos));
    pos = end + 1;
    // With store "a=1; b=2" and engine "b=9; c=3", b is known and skipped, so the result is "a=1;
    // b=2; c=3".
    if (pair.empty() || known.count(pair.substr(0, pair.find('=')))) continue;
    out += (out.empty() ? "" : "; ") + pair;
  }
  return out;
}

}  // namespace

// Detached workers use this object until they end, so it must not go before stop() has waited for
// them.
PageRequestProxy::~PageRequestProxy() { stop(); }

// A second call while listening changes nothing. The authority outlives stop(), so the hosts in
// trustedHosts_ still match it after a restart.
bool PageRequestProxy::start() {
  if (listenFd_ >= 0) return true;
  if (!authority_) authority_ = std::make_unique<PageCertificateAuthority>();
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname() then reads back into addr.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return false;
  }
  // The descriptor and the cleared flag must be in place before the thread starts, as acceptLoop()
  // reads both at once.
  listenFd_ = fd;
  port_ = ntohs(addr.sin_port);
  stopping_ = false;
  acceptor_ = std::thread([this] { acceptLoop(); });
  return true;
}

// The order matters: the flag and the shutdown end the acceptor, and after the join no new worker
// can appear. Only then does a count of zero mean that all are done.
void PageRequestProxy::stop() {
  if (listenFd_ < 0) return;
  stopping_ = true;
  ::shutdown(listenFd_, SHUT_RDWR);
  if (acceptor_.joinable()) acceptor_.join();
  ::close(listenFd_);
  listenFd_ = -1;
  std::unique_lock<std::mutex> lock(mutex_);
  // Shutting the sockets down wakes workers blocked in a read. Closing is left to each worker, so
  // that no descriptor is closed twice.
  for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
  workersDone_.wait(lock, [this] { return activeWorkers_ == 0; });
}

std::string PageRequestProxy::address() const { return "http://127.0.0.1:" + std::to_string(port_); }

void PageRequestProxy::acceptLoop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 200 ms limit bounds how long a set stopping_ can go unnoticed.
    if (::poll(&p, 1, 200) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
      ::close(fd);
      break;
    }
    // Registered before the thread exists, so that stop() cannot count zero while a worker is
    // about to start.
    openFds_.push_back(fd);
    ++activeWorkers_;
    // A worker ends on its own; stop() waits for the last one.
    std::thread([this, fd] {
      serve(fd);
      std::lock_guard<std::mutex> l(mutex_);
      openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
      ::close(fd);
      --activeWorkers_;
      workersDone_.notify_all();  // under the lock: stop() cannot return before
    }).detach();
  }
}

void PageRequestProxy::serve(int fd) {
  Request in;
  if (!readRequest(Stream{fd, nullptr}, in)) return;
  if (in.method == "CONNECT") {
    // intercept() answers false only while nothing has been written, so tunnel() can still give
    // the CONNECT its reply. Once it has begun its own reply it answers true, even if TLS then
    // fails.
    if (!intercept(fd, in.target)) tunnel(fd, in.target);
    return;
  }
  forward(in, in.target, Stream{fd, nullptr});
}

bool PageRequestProxy::intercept(int fd, const std::string& authority) {
  auto colon = authority.rfind(':');
  // front() is reached only after a colon was found, so the string is not empty. A bracketed IPv6
  // address is left to tunnel().
  if (!authority_ || !trustHost_ || colon == std::string::npos || authority.front() == '[') return false;
  std::string host = authority.substr(0, colon), port = authority.substr(colon + 1);
  const PageCertificateAuthority::Leaf* leaf = authority_->leafFor(host);
  if (!leaf) return false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!trustedHosts_.count(host)) {
      // mutex_ is free while the caller's function runs, so other workers can go on. Only an
      // accepted host is remembered; a refused one is asked about again.
      lock.unlock();
      if (!trustHost_(host, leaf->chainPem)) return false;
      lock.lock();
      trustedHosts_.insert(host);
    }
  }
  static const char ok[] = "HTTP/1.1 200 Connection Established\r\n\r\n";
  // sizeof counts the literal's closing zero byte, which must not be sent.
  if (!sendAll(fd, ok, sizeof ok - 1)) return true;
  SSL* tls = SSL_new(leaf->context);
  if (!tls) return true;
  SSL_set_fd(tls, fd);
  if (SSL_accept(tls) == 1) {
    Request in;
    if (readRequest(Stream{fd, tls}, in))
      forward(in, "https://" + host + (port == "443" ? "" : ":" + port) + in.target, Stream{fd, tls});
    SSL_shutdown(tls);
  }
  // Frees the TLS state only: SSL_set_fd() leaves the descriptor to its owner, the worker, which
  // closes it.
  SSL_free(tls);
  return true;
}

void PageRequestProxy::forward(Request& in, const std::string& url, const Stream& out) {
  net::URLRequest request(url);
  request.httpMethod = in.method;
  std::optional<HeldBody> held;
  std::string heldToken;
  std::string engineCookies;
  for (const auto& [name, value] : in.headers) {
    // Read before the hopField() test, which would skip the cookie field.
    if (lower(name) == "cookie") engineCookies = value;
    if (hopField(name)) continue;
    if (lower(name) == lower(kBodyTokenHeader)) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (auto it = bodies_.find(value); it != bodies_.end()) {
        held = std::move(it->second);
        heldToken = value;
        bodies_.erase(it);
      }
      // The token field is dropped even when nothing is held for it, so it is not sent on to the
      // server.
      continue;
    }
    if (lower(name) == "user-agent") {
      request.userAgent = value;
      continue;
    }
    request.headers.add(name, value);
  }
  if (held) {
    request.httpMethod = held->method;
    request.timeoutInterval = held->timeoutInterval;
    // An entry held only for its method or time-out has neither body nor type, and request.body
    // stays unset.
    if (!held->body.empty() || !held->contentType.empty()) {
      net::RawBody raw;
      raw.data = held->body;
      raw.contentType = held->contentType;
      request.body = std::move(raw);
    }
  } else if (!in.body.empty()) {
    net::RawBody raw;
    raw.data = std::move(in.body);
    // The type moves from the headers into the body, so that it is given in one place only.
    raw.contentType = request.headers.get("Content-Type");
    request.headers.remove("Content-Type");
    request.body = std::move(raw);
  }
  std::string cookies = mergedCookies(net::HTTPCookieStorage::sharedHTTPCookieStorage().cookieHeaderForUrl(url),
                                      engineCookies);
  if (!cookies.empty()) request.headers.set("Cookie", cookies);
  auto collector = std::make_shared<ReplyCollector>();
  auto connection = net::URLConnection::initWithRequest(request, collector, false);
  // This thread blocks below until the callbacks report the end, so they need a queue of their
  // own.
  connection->setDelegateQueue(DispatchQueue::createSerial("page-proxy"));
  connection->start();
  // The request's own time-out ends it; this bound only keeps a stopped
  // proxy from waiting on a load that never ends.
  while (!collector->wait(0.5)) {
    if (stopping_) {
      connection->cancel();
      return;
    }
  }
  ++served_;
  std::lock_guard<std::mutex> lock(collector->mutex);
  if (collector->error && !collector->response) {
    // Recorded before the worker closes the socket: the engine then reports a failed load, and
    // takeFailure() must find the reason.
    noteFailure(url, *collector->error);
    return;
  }
  if (!collector->response) return;
  // Done before the reply is written, as the engine may follow the redirect as soon as it has read
  // it, and the token must be back in bodies_ by then.
  if (held) keepBodyForRedirect(heldToken, std::move(*held), url, *collector->response);
  std::string head = replyHead(*collector->response, collector->body.size());
  if (out.write(head.data(), head.size()) && !collector->body.empty())
    out.write(reinterpret_cast<const char*>(collector->body.data()), collector->body.size());
}

void PageRequestProxy::tunnel(int fd, const std::string& authority) {
  auto colon = authority.rfind(':');
  if (colon == std::string::npos) return;
  std::string host = authority.substr(0, colon), port = authority.substr(colon + 1);
  // getaddrinfo() takes an IPv6 address without brackets: "[::1]:443" gives the host "::1".
  if (!host.empty() && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
    static const char refused[] = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    sendAll(fd, refused, sizeof refused - 1);
    return;
  }
  int up = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool connected = up >= 0 && ::connect(up, found->ai_addr, found->ai_addrlen) == 0;
  ::freeaddrinfo(found);
  if (!connected) {
    if (up >= 0) ::close(up);
    static const char refused[] = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    sendAll(fd, refused, sizeof refused - 1);
    return;
  }
  // Sent only once the server's connection stands, because the engine begins TLS as soon as it
  // reads this.
  static const char ok[] = "HTTP/1.1 200 Connection Established\r\n\r\n";
  if (!sendAll(fd, ok, sizeof ok - 1)) {
    ::close(up);
    return;
  }
  char buf[16384];
  pollfd p[2] = {{fd, POLLIN, 0}, {up, POLLIN, 0}};
  while (!stopping_) {
    int r = ::poll(p, 2, 200);
    if (r < 0) break;
    if (r == 0) continue;
    bool closed = false;
    for (int i = 0; i < 2 && !closed; ++i) {
      // A hang-up or an error also goes to recv(), which hands over any bytes left before it
      // returns 0 or -1.
      if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::recv(p[i].fd, buf, sizeof buf, 0);
      // p[1 - i] is the other side. The end of either side ends the tunnel for both.
      if (n <= 0 || !sendAll(p[1 - i].fd, buf, static_cast<std::size_t>(n))) closed = true;
    }
    if (closed) break;
  }
  ::close(up);
}

void PageRequestProxy::keepBodyForRedirect(const std::string& token, HeldBody body, const std::string& url,
                                           const net::HTTPURLResponse& response) {
  // A 307 or 308 keeps the method and body; the engine follows it with the
  // token it sent, so the body waits for it again, only for the same origin
  // (a form never goes on to another server).
  if (response.statusCode != 307 && response.statusCode != 308) return;
  auto from = Url::parse(url);
  auto to = from ? from->resolve(response.valueForHTTPHeaderField("Location")) : std::nullopt;
  if (!to || lower(to->scheme()) != lower(from->scheme()) || lower(to->host()) != lower(from->host()) ||
      to->port() != from->port())
    return;
  std::lock_guard<std::mutex> lock(mutex_);
  bodies_[token] = std::move(body);
}

std::string PageRequestProxy::holdBody(std::string method, Data body, std::string contentType, double timeoutInterval) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counting under the lock keeps tokens unique within this proxy; the first is "1".
  std::string token = std::to_string(++nextBody_);
  bodies_[token] = {std::move(method), std::move(body), std::move(contentType), timeoutInterval};
  return token;
}

void PageRequestProxy::noteFailure(const std::string& url, const net::NetError& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A newer failure for the same URL replaces the older one.
  failures_[url] = error;
}

std::optional<net::NetError> PageRequestProxy::takeFailure(const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = failures_.find(url);
  if (it == failures_.end()) return std::nullopt;
  net::NetError e = it->second;
  failures_.erase(it);
  return e;
}

}  // namespace platform::web
