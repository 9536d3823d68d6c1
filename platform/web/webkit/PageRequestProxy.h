#pragma once
// The local HTTP proxy the web engine is pointed at, so that every http
// request of a page goes through platform::net: the shared URL cache hooks
// (the offline and plug-in web caches answer first), the cookie store, the
// platform's limits and its error codes, while the engine keeps the document's
// real origin (the request line carries the page's own absolute URL).
//
// - Listens on 127.0.0.1 only, on a free port, from start() until stop().
//   One thread accepts; each connection is served on a thread of its own,
//   one request per connection ("Connection: close").
// - Redirects are not followed here: the 3xx reply goes back to the engine,
//   which asks its delegate and comes back through the proxy, so the page's
//   final URL is the engine's own.
// - A request that fails in platform::net is answered by closing the
//   connection; the failure (the platform's error) is kept by URL for the web
//   view to report (lastFailure).
// - https: the engine's CONNECT ends here. The proxy presents a certificate
//   of the application's own authority for the host (PageCertificateAuthority),
//   asks setTrustHost's function to make the engine accept it for that host
//   only, reads the engine's request inside TLS and loads it through
//   platform::net as https (which verifies the real server). Without that
//   function, or for a host no certificate can be made for, the connection
//   is tunnelled unchanged and passes no URL cache hook.
// - Cookies: a request carries the platform store's cookies for its URL, and
//   of the engine's own Cookie header only the cookies the store does not
//   name (those a page set with document.cookie); Set-Cookie replies reach
//   the store (platform::net keeps them) and the page.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/net/NetError.h"
#include "platform/net/URLResponse.h"
#include "platform/web/webkit/PageCertificateAuthority.h"

namespace platform::web {

class PageRequestProxy {
 public:
  PageRequestProxy() = default;
  ~PageRequestProxy();
  PageRequestProxy(const PageRequestProxy&) = delete;
  PageRequestProxy& operator=(const PageRequestProxy&) = delete;

  // Starts listening; false when no socket could be opened.
  bool start();
  void stop();
  int port() const { return port_; }
  // "http://127.0.0.1:<port>", the engine's proxy setting.
  std::string address() const;

  // A request's method and body the engine's API cannot carry: the engine
  // sends the returned token in kBodyTokenHeader, and the proxy sends the
  // method and body in its place (once; a 307 or 308 to the same origin
  // takes them along, a redirect to another origin never does).
  static constexpr const char* kBodyTokenHeader = "X-Page-Request-Body";
  // `timeoutInterval` is the request's own (seconds without progress before -1001).
  std::string holdBody(std::string method, Data body, std::string contentType, double timeoutInterval = 60);

  // Makes the engine accept `chainPem` (a host's certificate and the
  // authority's) for `host`; answers whether it did. Called on proxy threads,
  // once per host, before the engine's TLS connection to the proxy begins.
  using TrustHost = std::function<bool(const std::string& host, const std::string& chainPem)>;
  void setTrustHost(TrustHost trustHost) { trustHost_ = std::move(trustHost); }

  // The platform's failure of the last request for this URL, and forgets it.
  std::optional<net::NetError> takeFailure(const std::string& url);
  // Requests served so far (answered or failed); for tests.
  std::uint64_t requestsServed() const { return served_.load(); }

 // Internal to the proxy's source.
  struct Request;
  struct Stream;

 private:
  void acceptLoop();
  void serve(int fd);
  // The engine's https connection to `authority`, inside TLS; false when it
  // is not intercepted.
  bool intercept(int fd, const std::string& authority);
  void forward(Request& in, const std::string& url, const Stream& out);
  void tunnel(int fd, const std::string& authority);
  void noteFailure(const std::string& url, const net::NetError& error);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::condition_variable workersDone_;
  int activeWorkers_ = 0;
  std::vector<int> openFds_;
  std::map<std::string, net::NetError> failures_;
  struct HeldBody {
    std::string method;
    Data body;
    std::string contentType;
    double timeoutInterval = 60;
  };
  void keepBodyForRedirect(const std::string& token, HeldBody body, const std::string& url,
                           const net::HTTPURLResponse& response);
  std::map<std::string, HeldBody> bodies_;
  std::uint64_t nextBody_ = 0;
  std::atomic<std::uint64_t> served_{0};
  std::unique_ptr<PageCertificateAuthority> authority_;
  TrustHost trustHost_;
  std::set<std::string> trustedHosts_;
};

}  // namespace platform::web
